// What a window's frame says it drew with glyph lists: the program's own
// glCallLists, as it draws the label, into a window's device context.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/glyph_text.h"
#include "render/opengl.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/scripted_windows.h"

namespace {

class CalledLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::useScriptedWindowSystem().useOffscreenSurfaces();
        recording::registerClass();
        window = recording::createWindow(200, 100);
        ASSERT_NE(window, nullptr);
        dc = GetDC(window);
        ASSERT_NE(dc, nullptr);
        PIXELFORMATDESCRIPTOR format = {};
        format.nSize = sizeof format;
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.cColorBits = 24;
        format.cDepthBits = 16;
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format));
        context = wglCreateContext(dc);
        ASSERT_NE(context, nullptr) << "no offscreen OpenGL (EGL surfaceless pbuffer)";
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        base = glGenLists(96);
        ASSERT_TRUE(wglUseFontBitmapsA(dc, 32, 96, base));
        // The label's way: the list base is the first list less the first character.
        glListBase(base - 32);
        platform::takeDrawnText(dc);
    }

    void TearDown() override
    {
        if (context) {
            glDeleteLists(base, 96);
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
        if (dc)
            ReleaseDC(window, dc);
        if (window)
            DestroyWindow(window);
    }

    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    GLuint base = 0;
};

TEST_F(CalledLists, EachCallIsAPieceOfTheFramesText)
{
    glCallLists(5, GL_UNSIGNED_BYTE, "Water");
    glCallLists(3, GL_UNSIGNED_BYTE, "Urea");
    EXPECT_EQ(platform::takeDrawnText(dc), "Water Ure");
    // Taken: the next frame starts with nothing.
    EXPECT_EQ(platform::takeDrawnText(dc), "");
}

TEST_F(CalledLists, CallsThatDrawNoGlyphSayNothing)
{
    glCallLists(0, GL_UNSIGNED_BYTE, "Water");
    glCallLists(-1, GL_UNSIGNED_BYTE, "Water");
    glCallLists(5, GL_UNSIGNED_BYTE, nullptr);
    // Compiled into a list of its own: drawn only when that list is called.
    const GLuint compiled = glGenLists(1);
    glNewList(compiled, GL_COMPILE);
    glCallLists(5, GL_UNSIGNED_BYTE, "Water");
    glEndList();
    glDeleteLists(compiled, 1);
    // Lists that are no glyph's.
    glListBase(base + 1000);
    glCallLists(5, GL_UNSIGNED_BYTE, "Water");
    EXPECT_EQ(platform::takeDrawnText(dc), "");
    glListBase(base - 32);
    glCallLists(2, GL_UNSIGNED_BYTE, "OK");
    EXPECT_EQ(platform::takeDrawnText(dc), "OK");
}

TEST_F(CalledLists, AFrameThatIsNeverSwappedKeepsAtMostFourThousandCharacters)
{
    for (int i = 0; i < 1000; ++i)
        glCallLists(5, GL_UNSIGNED_BYTE, "Water");
    const std::string text = platform::takeDrawnText(dc);
    // Whole pieces only, each with the blank before it.
    EXPECT_EQ(text.size(), 4096u / 6 * 6 - 1);
    EXPECT_EQ(text.substr(0, 12), "Water Water ");
    EXPECT_EQ(text.substr(text.size() - 6), " Water");
}

}  // namespace
