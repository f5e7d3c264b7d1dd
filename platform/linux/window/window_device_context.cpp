// GetDC and ReleaseDC: a window's device context draws into the drawable the
// window system gives its client area, or offscreen when it has none.
#include "platform/linux/gl/gl_device_context.h"
#include "platform/linux/gl_surface.h"
#include "platform/linux/win32_functions.h"
#include "platform/linux/window/window_records.h"
#include "platform/linux/window/window_system.h"

HDC GetDC(HWND window)
{
    HWND__* w = platform::window::liveWindow(window);
    if (!w)
        return nullptr;
    std::unique_ptr<platform::GlSurface> surface =
        platform::window::windowSystem().createSurface(window);
    HDC dc = nullptr;
    if (surface) {
        dc = platform::makeDeviceContext(window, std::move(surface));
    } else {
        const int width = w->client.right > 1 ? int(w->client.right) : 1;
        const int height = w->client.bottom > 1 ? int(w->client.bottom) : 1;
        dc = platform::createOffscreenDeviceContext(width, height);
        // Still the window's: its frames are the window's picture.
        if (dc)
            dc->window = window;
    }
    if (dc)
        w->lastDeviceContext = dc;
    return dc;
}

int ReleaseDC(HWND window, HDC dc)
{
    if (!dc)
        return 0;
    if (HWND__* w = platform::window::liveWindow(window)) {
        if (w->lastDeviceContext == dc)
            w->lastDeviceContext = nullptr;
    }
    platform::releaseDeviceContext(dc);
    return 1;
}
