// Which pixel format ChoosePixelFormat picks, and that a context made in it
// has the depth buffer the format promises.
#include <gtest/gtest.h>

#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "render/opengl.h"

namespace {

PIXELFORMATDESCRIPTOR descriptorWithDepth(BYTE depthBits)
{
    PIXELFORMATDESCRIPTOR d = {};
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cDepthBits = depthBits;
    return d;
}

struct DepthCase {
    BYTE asked;
    int format;     // 0: none has that much
    int depthBits;  // of the format chosen
};

class PixelFormat : public testing::TestWithParam<DepthCase> {
protected:
    void SetUp() override
    {
        dc = platform::createOffscreenDeviceContext(16, 16);
        ASSERT_NE(dc, nullptr) << "no offscreen OpenGL (EGL surfaceless)";
    }
    void TearDown() override
    {
        if (dc)
            platform::releaseDeviceContext(dc);
    }
    HDC dc = nullptr;
};

TEST_P(PixelFormat, TheShallowestFormatWithTheDepthAskedIsChosenAndGiven)
{
    const DepthCase c = GetParam();
    const PIXELFORMATDESCRIPTOR wanted = descriptorWithDepth(c.asked);
    const int format = ChoosePixelFormat(dc, &wanted);
    ASSERT_EQ(format, c.format);
    if (format == 0) {
        EXPECT_FALSE(SetPixelFormat(dc, format, &wanted));
        return;
    }
    EXPECT_EQ(platform::pixelFormatDepthBits(format), c.depthBits);
    ASSERT_TRUE(SetPixelFormat(dc, format, &wanted));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, c.depthBits);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
}

INSTANTIATE_TEST_SUITE_P(Depths, PixelFormat,
                         testing::Values(DepthCase{0, 1, 16}, DepthCase{16, 1, 16},
                                         DepthCase{17, 2, 24}, DepthCase{24, 2, 24},
                                         DepthCase{32, 0, 0}));

TEST(PixelFormatNumbers, OnlyTheFormatsOfferedCanBeSet)
{
    EXPECT_EQ(platform::pixelFormatDepthBits(0), 0);
    EXPECT_EQ(platform::pixelFormatDepthBits(3), 0);
    EXPECT_EQ(platform::pixelFormatDepthBits(-1), 0);
    HDC dc = platform::createOffscreenDeviceContext(8, 8);
    ASSERT_NE(dc, nullptr) << "no offscreen OpenGL (EGL surfaceless)";
    const PIXELFORMATDESCRIPTOR wanted = descriptorWithDepth(16);
    EXPECT_FALSE(SetPixelFormat(dc, 3, &wanted));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    platform::releaseDeviceContext(dc);
}

}  // namespace
