// Each GL-side call that fails says why, through the one diagnostic path.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/gl_surface.h"
#include "platform/system/diagnostics.h"
#include "platform/win32.h"

namespace {

PIXELFORMATDESCRIPTOR pixelFormat()
{
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 16;
    return wanted;
}

TEST(GlFailureReasons, EachFailedCallRecordsItsReason)
{
    HDC dc = platform::createOffscreenDeviceContext(16, 16);
    ASSERT_NE(dc, nullptr) << platform::lastFailure();
    HDC other = platform::createOffscreenDeviceContext(16, 16);
    ASSERT_NE(other, nullptr) << platform::lastFailure();
    const PIXELFORMATDESCRIPTOR wanted = pixelFormat();
    HBITMAP__ bitmap;
    HGLRC context = nullptr;

    struct Case {
        const char* call;
        std::function<bool()> fails;
        const char* reason;  // a part of the reason
    };
    const Case cases[] = {
        {"an empty offscreen DC", [] { return !platform::createOffscreenDeviceContext(0, 10); },
         "the size 0x10 is empty"},
        {"a context before the pixel format", [&] { return !wglCreateContext(dc); },
         "no pixel format set"},
        {"an accumulation buffer",
         [&] {
             PIXELFORMATDESCRIPTOR accumulating = wanted;
             accumulating.cAccumBits = 32;
             return ChoosePixelFormat(dc, &accumulating) == 0;
         },
         "32 accumulation bits"},
        {"a format ChoosePixelFormat did not give", [&] { return !SetPixelFormat(dc, 3, &wanted); },
         "format 3 is not"},
        {"a swap with no current context", [&] { return !SwapBuffers(dc); },
         "no rendering context is current"},
        {"a current context without a DC",
         [&] {
             SetPixelFormat(dc, 1, &wanted);
             context = wglCreateContext(dc);
             return context && !wglMakeCurrent(nullptr, context);
         },
         "no device context with a drawable"},
        {"glyph lists from a DC with a bitmap selected",
         [&] {
             SelectObject(other, &bitmap);
             return !wglUseFontBitmapsA(other, 32, 96, 1);
         },
         "no font selected"},
    };
    for (const Case& c : cases) {
        platform::clearFailure();
        EXPECT_TRUE(c.fails()) << c.call;
        EXPECT_NE(platform::lastFailure().find(c.reason), std::string::npos)
            << c.call << ": " << platform::lastFailure();
    }
    wglDeleteContext(context);
    platform::releaseDeviceContext(other);
    platform::releaseDeviceContext(dc);
}

}  // namespace
