// GetDC and ReleaseDC: a window's device context draws into the drawable the
// window system gives its client area; with none, GetDC fails as Win32's does.
// GetDC(NULL) is the screen's, which draws nothing but answers GetDeviceCaps.
#include <cmath>

#include "platform/api/win32_functions.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "platform/model/window_records.h"
#include "platform/model/window_system.h"
#include "platform/system/diagnostics.h"

namespace {

constexpr int kBaseDpi = 96;

}  // namespace

HDC GetDC(HWND window)
{
    if (!window)
        return platform::makeDeviceContext(nullptr, nullptr);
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

// The dots per inch of the screen the device context's window is on, as a
// DPI-aware program sees them: 96 times the window system's scale.
int GetDeviceCaps(HDC dc, int index)
{
    if (!dc || (index != LOGPIXELSX && index != LOGPIXELSY))
        return 0;
    const double scale = platform::window::windowSystem().displayScale(dc->window);
    return scale > 0 ? int(std::lround(kBaseDpi * scale)) : kBaseDpi;
}
