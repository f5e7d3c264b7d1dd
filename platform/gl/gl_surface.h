// What a device context draws into. A real window's device context is backed
// by the window toolkit's surface, an offscreen one by an EGL pbuffer; WGL
// calls on an HDC go through this interface, so neither side knows the other.
#pragma once

#include <memory>

#include "platform/api/win32_types.h"

namespace platform {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    // A new rendering context for this surface (compatibility profile, 8 bits
    // per colour, a depth buffer of depthBits, the pixel format's); null on
    // failure. The caller owns it through deleteContext.
    virtual void* createContext(int depthBits) = 0;
    virtual bool makeCurrent(void* context) = 0;
    virtual void doneCurrent(void* context) = 0;
    virtual void deleteContext(void* context) = 0;
    virtual bool swapBuffers(void* context) = 0;
    // Size of the drawable in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
};

// Wraps a surface in a device context. The HDC owns the surface; it is
// released with releaseDeviceContext (ReleaseDC does that for window DCs).
HDC makeDeviceContext(HWND window, std::unique_ptr<GlSurface> surface);
void releaseDeviceContext(HDC dc);

// An offscreen drawable of the given size, and a device context on one, for
// tests and the snapshot tool; null where no offscreen GL is available (the
// reason is kept).
std::unique_ptr<GlSurface> createOffscreenSurface(int width, int height);
HDC createOffscreenDeviceContext(int width, int height);

// Makes the current rendering context current again: the window toolkit
// draws with GL contexts of its own when it composites a window, and the
// program's context is to stay current from creation to teardown.
void restoreCurrentContext();

// Frames presented by SwapBuffers since the program started, over all device
// contexts; tests count frames with it.
long presentedFrameCount();

// Device contexts made and not yet released; tests check teardown with it.
long liveDeviceContextCount();

}  // namespace platform
