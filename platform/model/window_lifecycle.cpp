// Creating, showing, updating and destroying windows, with the messages
// Win32 sends on each step.
#include "platform/api/win32_functions.h"
#include "platform/model/message_queue.h"
#include "platform/model/window_records.h"
#include "platform/model/window_system.h"
#include "platform/system/diagnostics.h"

namespace platform::window {
namespace {

// What a new window gets when the caller leaves the size to the system.
constexpr int kDefaultOuterWidth = 640;
// Replaces the caller's height when the width, not the height, is CW_USEDEFAULT. The size limits
// the window procedure returns still clamp it.
constexpr int kDefaultOuterHeight = 480;

MINMAXINFO defaultMinMaxInfo()
{
    MINMAXINFO info{};
    info.ptMaxSize = POINT{1920, 1080};
    info.ptMaxPosition = POINT{0, 0};
    info.ptMinTrackSize = POINT{136, 39};
    info.ptMaxTrackSize = POINT{32767, 32767};
    return info;
}

// The lower bound is tested first, so it wins if a window procedure returns limits that cross.
// With the default limits a requested width of 100 becomes 136, and 40000 becomes 32767.
int clampTo(int value, LONG low, LONG high)
{
    if (value < low)
        return low;
    return value > high ? int(high) : value;
}

}  // namespace
}  // namespace platform::window

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param)
{
    using namespace platform::window;
    const WindowClass* windowClass = findClass(className);
    if (!windowClass) {
        // An atom travels in the pointer value itself, so printing it with %s would read a bogus
        // address. A null name takes this branch too and is reported as atom 0.
        if (!className || IS_INTRESOURCE(className))
            platform::reportFailure("CreateWindowExA: no window class with atom %u",
                                    unsigned(reinterpret_cast<uintptr_t>(className)));
        else
            platform::reportFailure("CreateWindowExA: no window class \"%s\"", className);
        return nullptr;
    }

    HWND window = newWindowRecord();
    window->windowClass = windowClass;
    window->procedure = windowClass->info.lpfnWndProc;
    window->instance = instance;
    window->owner = parent;
    window->title = windowName ? windowName : "";
    // The record starts without WS_VISIBLE because ShowWindow sets it. The caller's own `style`
    // still decides at the end whether the window is shown.
    window->style = style & ~DWORD(WS_VISIBLE);
    window->exStyle = exStyle;

    // The size limits are asked for before anything else, as Win32 does.
    MINMAXINFO limits = defaultMinMaxInfo();
    // The window procedure edits `limits` in place through lParam, so the minimum size and both
    // clamps must be read after this call.
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    window->minTrackSize = limits.ptMinTrackSize;
    // A width left to the system leaves the height to it too, as in Win32.
    window->outerWidth = clampTo(width == CW_USEDEFAULT ? kDefaultOuterWidth : width,
                                 limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
    window->outerHeight = clampTo(width == CW_USEDEFAULT ? kDefaultOuterHeight : height,
                                  limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);

    // Both creation messages share this record. It carries the clamped outer size, not the
    // requested one, and the caller's style with WS_VISIBLE still in it.
    CREATESTRUCTA create{
        param, instance, menu,        parent,     window->outerHeight, window->outerWidth,
        y,     x,        LONG(style), windowName, className,           exStyle};
    // A zero answer refuses the window. No native window exists yet, so the record is only marked
    // dead and no WM_DESTROY is sent.
    if (!SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        markDestroyed(window);
        return nullptr;
    }
    // The native window must exist before WM_CREATE, whose handler may already use it. The client
    // size reported for it is what the first WM_SIZE carries.
    windowSystem().createWindow(window);
    // By now there is a native window to tear down, so a refusal goes through DestroyWindow, and
    // the procedure receives WM_DESTROY and WM_NCDESTROY.
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(window->client.right, window->client.bottom));
    if (style & WS_VISIBLE)
        ShowWindow(window, SW_SHOW);
    return window;
}

// The result tells whether the window was visible before the call, not whether the call worked. A
// dead handle also gives FALSE.
BOOL ShowWindow(HWND window, int showCommand)
{
    using namespace platform::window;
    HWND__* w = liveWindow(window);
    if (!w)
        return FALSE;
    const bool wasVisible = w->visible;
    if (showCommand == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        w->visible = false;
        windowSystem().showWindow(window, showCommand);
        return TRUE;
    }
    if (!wasVisible)
        SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
    w->visible = true;
    w->style |= WS_VISIBLE;
    windowSystem().showWindow(window, showCommand);
    // Only the change from hidden to shown invalidates the client area; showing a visible window
    // again adds no repaint here.
    if (!wasVisible)
        InvalidateRect(window, nullptr, TRUE);
    // A show that changes the size (minimized, maximized) reports it before
    // returning, as Win32 sends WM_SIZE from inside ShowWindow.
    deliverSentMessages();
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    HWND__* w = platform::window::liveWindow(window);
    if (!w)
        return FALSE;
    // WM_PAINT is sent straight to the procedure instead of waiting for a fetch. A hidden window
    // or one with nothing invalid is skipped, yet the call still returns TRUE.
    if (w->visible && w->invalid)
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL DestroyWindow(HWND window)
{
    using namespace platform::window;
    HWND__* w = liveWindow(window);
    if (!w || w->destroying)
        return FALSE;
    // Set before any message goes out, so a handler that calls DestroyWindow on the same window
    // gets FALSE instead of starting a second teardown.
    w->destroying = true;
    // The loop runs over a copy of the list, so handlers may create or destroy windows meanwhile.
    // A window already gone by its turn still has its record, and DestroyWindow just returns FALSE
    // for it.
    for (HWND owned : liveWindows()) {
        if (owned->owner == window)
            DestroyWindow(owned);
    }
    w->visible = false;
    w->invalid = false;
    SendMessageA(window, WM_DESTROY, 0, 0);
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    windowSystem().destroyWindow(window);
    // Comes last so that the handle still counts as live during both messages and while the window
    // system destroys its own object.
    markDestroyed(window);
    return TRUE;
}

// Minimised as the window system last reported it.
BOOL IsIconic(HWND window)
{
    const HWND__* w = platform::window::liveWindow(window);
    return w && w->sizeType == SIZE_MINIMIZED ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    const HWND__* w = platform::window::liveWindow(window);
    if (!w || !rect)
        return FALSE;
    *rect = w->client;
    return TRUE;
}
