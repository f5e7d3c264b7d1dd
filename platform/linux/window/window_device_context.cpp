// GetDC and ReleaseDC: a window's device context draws into the drawable the
// window system gives its client area; with none, GetDC fails as Win32's does.
#include "platform/linux/diagnostics.h"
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
    if (!surface) {
        platform::reportFailure("GetDC: the window system has no drawable for the window");
        return nullptr;
    }
    HDC dc = platform::makeDeviceContext(window, std::move(surface));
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
