// GetDC and ReleaseDC: a window's device context draws into the drawable the
// window system gives its client area; with none, GetDC fails as Win32's does.
#include "platform/api/win32_functions.h"
#include "platform/gl/gl_surface.h"
#include "platform/model/window_records.h"
#include "platform/model/window_system.h"
#include "platform/system/diagnostics.h"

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
