#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gl/gdi_objects.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "platform/gl/glyph_face.h"
#include "platform/gl/glyph_text.h"
#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/screen_text.h"
#include "tests/support/image.h"
#include "tools/offscreen/offscreen_frame.h"

namespace {

HFONT__ labelFont()
{
    HFONT__ font;
    font.height = 24;
    font.width = 10;
    font.weight = FW_BOLD;
    font.faceName = "Arial";
    return font;
}

TEST(GlyphFace, ArialBoldIsLiberationSansBoldWithA24PixelCell)
{
    platform::GlyphCell cell;
    FT_FaceRec_* face = platform::openGlyphFace(labelFont(), &cell);
    ASSERT_NE(face, nullptr);
    // The stretch brings GDI's average character width to the 10 pixels asked.
    const double average = platform::averageCharacterWidthUnits(face) * cell.emPixels *
                           cell.horizontalScale / face->units_per_EM;
    EXPECT_NEAR(average, 10.0, 1e-9);
    platform::closeGlyphFace(face);
    const std::string suffix = "LiberationSans-Bold.ttf";
    ASSERT_GE(cell.fontFile.size(), suffix.size());
    EXPECT_EQ(cell.fontFile.substr(cell.fontFile.size() - suffix.size()), suffix);
    EXPECT_NEAR(cell.ascentPixels + cell.descentPixels, 24.0, 1e-9);
    EXPECT_LT(cell.emPixels, 24.0);
    EXPECT_GT(cell.horizontalScale, 0.5);
    EXPECT_LT(cell.horizontalScale, 2.0);
}

class GlyphLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(openOffscreenFrame(&scene, 525, 530), OffscreenResult::Ready)
            << "no offscreen OpenGL (EGL surfaceless pbuffer)";
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glColor3ub(255, 255, 255);
    }
    void TearDown() override { closeOffscreenFrame(&scene); }
    OffscreenFrame scene;
};

GLfloat rasterX()
{
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return position[0];
}

GLfloat advanceOf(unsigned char c)
{
    printAt(100, 100, nullptr);
    const GLfloat start = rasterX();
    glCallList(graphicsContext.fontListBase + c - 32);
    return rasterX() - start;
}

TEST_F(GlyphLists, AverageWidthOfLowerCaseAndSpaceIsTen)
{
    // GDI's average character width: a-z and space weighted by letter frequency.
    const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                             56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    double sum = 0;
    for (int i = 0; i < 27; ++i)
        sum += weights[i] * advanceOf(i < 26 ? 'a' + i : ' ');
    EXPECT_NEAR(sum / 1000.0, 10.0, 0.5);
    EXPECT_GE(advanceOf(' '), 4.0f);  // spaces advance too
    EXPECT_GT(advanceOf('W'), advanceOf('i'));
    for (int c = 32; c < 128; ++c)
        EXPECT_EQ(advanceOf(c), std::round(advanceOf(c))) << "code " << c;  // whole pixels
}

TEST_F(GlyphLists, InkStaysInsideTheCell)
{
    platform::GlyphCell cell;
    platform::closeGlyphFace(platform::openGlyphFace(labelFont(), &cell));
    // Every printable glyph, one at a time, on the baseline y = 99.
    int top = -1000, bottom = 1000;
    for (int c = 33; c < 127; ++c) {
        glClear(GL_COLOR_BUFFER_BIT);
        const char text[2] = {static_cast<char>(c), 0};
        printAt(100, 100, text);
        const image::Image frame = image::fromFrame(140, 140);
        for (int y = 60; y < 140; ++y)
            for (int x = 80; x < 140; ++x)
                if (frame.atGl(x, y).r == 255) {
                    top = std::max(top, y - 99);
                    bottom = std::min(bottom, y - 99);
                }
    }
    EXPECT_LE(top + 1, static_cast<int>(std::ceil(cell.ascentPixels)));
    EXPECT_GE(-bottom, 1);
    EXPECT_LE(-bottom, static_cast<int>(std::ceil(cell.descentPixels)));
    EXPECT_LE(top - bottom + 1, 24);
    EXPECT_GE(top - bottom + 1, 18);
}

// Width of the ink in one row of a glyph printed with its baseline at y = 99.
int inkWidthInRow(const image::Image& frame, int y)
{
    int first = -1, last = -1;
    for (int x = 80; x < 140; ++x)
        if (frame.atGl(x, y).r == 255) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(GlyphLists, GlyphsStandUpright)
{
    // L is wide at the baseline and narrow at the top, T the other way round.
    auto topRow = [](const image::Image& frame) {
        int top = -1;
        for (int y = 99; y < 130; ++y)
            if (inkWidthInRow(frame, y) > 0)
                top = y;
        return top;
    };
    printAt(100, 100, "L");
    const image::Image l = image::fromFrame(140, 140);
    const int lTopRow = topRow(l);
    ASSERT_GT(lTopRow, 99 + 10);
    const int lBottom = inkWidthInRow(l, 99), lTop = inkWidthInRow(l, lTopRow);
    glClear(GL_COLOR_BUFFER_BIT);
    printAt(100, 100, "T");
    const image::Image t = image::fromFrame(140, 140);
    const int tTopRow = topRow(t);
    ASSERT_GT(tTopRow, 99 + 10);
    const int tBottom = inkWidthInRow(t, 99), tTop = inkWidthInRow(t, tTopRow);
    EXPECT_GT(lBottom, 2 * lTop);
    EXPECT_GT(tTop, 2 * tBottom);
}

TEST_F(GlyphLists, PrintAtCutsTextAt255Characters)
{
    const GLfloat dot = advanceOf('.');
    ASSERT_GT(dot, 0.0f);
    const std::string dots(300, '.');
    printAt(10, 10, "%s", dots.c_str());
    EXPECT_EQ(rasterX(), 9 + 255 * dot);
}

TEST_F(GlyphLists, PrintAtWithoutFormatOnlyMovesTheRasterPosition)
{
    printAt(41, 77, nullptr);
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    EXPECT_EQ(position[0], 40.0f);
    EXPECT_EQ(position[1], 76.0f);
    EXPECT_FLOAT_EQ(position[2], 0.5f);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_TRUE(valid);

    printAt(41, 77, "\x01\x1f\x80\xff");  // no lists for these codes
    EXPECT_EQ(rasterX(), 40.0f);
}

TEST_F(GlyphLists, DeviceContextAndGdiCalls)
{
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 16;
    EXPECT_EQ(ChoosePixelFormat(scene.dc, &wanted), 1);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &wanted), 0);
    PIXELFORMATDESCRIPTOR accumulating = wanted;
    accumulating.cAccumBits = 32;
    EXPECT_EQ(ChoosePixelFormat(scene.dc, &accumulating), 0);
    EXPECT_FALSE(SetPixelFormat(scene.dc, 0, &wanted));
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, &wanted));

    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_FALSE(wglMakeCurrent(nullptr, graphicsContext.renderingContext));
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_TRUE(SwapBuffers(scene.dc));
    EXPECT_FALSE(SwapBuffers(nullptr));

    HFONT font = CreateFontA(24, 10, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, "Arial");
    ASSERT_NE(font, nullptr);
    HGDIOBJ original = SelectObject(scene.dc, font);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(SelectObject(scene.dc, original), font);
    EXPECT_EQ(SelectObject(scene.dc, original), original);
    EXPECT_EQ(SelectObject(nullptr, font), nullptr);
    EXPECT_EQ(GetObjectA(nullptr, 4, nullptr), 0);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(wglUseFontBitmapsA(nullptr, 32, 96, 1));
}

TEST(OffscreenDeviceContext, HasTheSizeAskedAndNoneForAnEmptyOne)
{
    EXPECT_EQ(platform::createOffscreenDeviceContext(0, 10), nullptr);
    HDC dc = platform::createOffscreenDeviceContext(31, 17);
    ASSERT_NE(dc, nullptr) << "no offscreen OpenGL (EGL surfaceless pbuffer)";
    EXPECT_EQ(dc->surface->pixelWidth(), 31);
    EXPECT_EQ(dc->surface->pixelHeight(), 17);
    // No pixel format yet: no context, as with WGL.
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    platform::releaseDeviceContext(dc);
}

// The layer's glCallLists hands on to the GL library's, never to itself, and
// a function the library lacks ends the program with its name.
TEST(GlyphText, TheLibrarysOwnFunctionIsFoundOrTheProgramEndsSayingSo)
{
    void* library = platform::nextGlFunction("glCallLists");
    EXPECT_NE(library, nullptr);
    EXPECT_NE(library, reinterpret_cast<void*>(&glCallLists));
    EXPECT_DEATH(platform::nextGlFunction("glNoSuchCallLists"),
                 "the GL library's glNoSuchCallLists cannot be found");
}

}  // namespace
