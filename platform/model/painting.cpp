// Update regions: invalidation merges into one pending paint per window;
// BeginPaint erases when asked and validates.
#include <cstring>

#include "platform/api/win32_functions.h"
#include "platform/model/window_records.h"

namespace {

void invalidate(HWND__* w, const RECT* rect, BOOL erase)
{
    RECT r = rect ? *rect : w->client;
    r.left = r.left < w->client.left ? w->client.left : r.left;
    r.top = r.top < w->client.top ? w->client.top : r.top;
    r.right = r.right > w->client.right ? w->client.right : r.right;
    r.bottom = r.bottom > w->client.bottom ? w->client.bottom : r.bottom;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (w->invalid) {
        RECT& u = w->invalidRect;
        u.left = r.left < u.left ? r.left : u.left;
        u.top = r.top < u.top ? r.top : u.top;
        u.right = r.right > u.right ? r.right : u.right;
        u.bottom = r.bottom > u.bottom ? r.bottom : u.bottom;
    } else {
        w->invalidRect = r;
        w->invalid = true;
    }
    if (erase)
        w->eraseRequested = true;
}

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (!window) {
        for (HWND w : platform::window::liveWindows())
            invalidate(w, nullptr, erase);
        return TRUE;
    }
    HWND__* w = platform::window::liveWindow(window);
    if (!w)
        return FALSE;
    invalidate(w, rect, erase);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    HWND__* w = platform::window::liveWindow(window);
    if (!w || !paint)
        return nullptr;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = w->lastDeviceContext;
    paint->rcPaint = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
    const bool erase = w->eraseRequested;
    w->invalid = false;
    w->eraseRequested = false;
    // fErase tells the caller the background is still to be erased, which
    // is so when the procedure did not erase it.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0)
                            ? FALSE
                            : TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    return platform::window::liveWindow(window) && paint ? TRUE : FALSE;
}
