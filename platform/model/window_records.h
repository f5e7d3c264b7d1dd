// Window classes and windows as plain records, and the registry that owns
// them. Every other part of the window layer reads and writes these.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"
#include "platform/resources/resource_records.h"

namespace platform::window {

struct WindowClass {
    std::string name;
    WNDCLASSEXA info{};  // lpszMenuName and lpszClassName are not kept here
    bool hasMenu = false;
    MenuTemplate menu;
};

}  // namespace platform::window

struct HWND__ {
    const platform::window::WindowClass* windowClass = nullptr;  // null for dialogs
    WNDPROC procedure = nullptr;
    DLGPROC dialogProcedure = nullptr;  // set for dialogs only
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;

    // Sizes in pixels. The outer size includes frame, caption and menu bar.
    int outerWidth = 0;
    int outerHeight = 0;
    POINT minTrackSize{0, 0};
    RECT client{0, 0, 0, 0};
    UINT sizeType = SIZE_RESTORED;  // the last WM_SIZE's wParam

    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    bool destroyed = false;

    // The pending update region, kept as its bounding rectangle.
    bool invalid = false;
    bool eraseRequested = false;
    RECT invalidRect{0, 0, 0, 0};

    // Modal dialog state.
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    int defaultButtonId = IDOK;

    HDC lastDeviceContext = nullptr;  // what BeginPaint hands back
    void* native = nullptr;           // the window system's (setNativeWindow)
};

namespace platform::window {

const WindowClass* findClass(LPCSTR name);
// Null for a handle that is not a live window.
HWND__* liveWindow(HWND window);
// Every live window in creation order.
std::vector<HWND> liveWindows();
HWND newWindowRecord();
void markDestroyed(HWND window);
// Forgets every class and window; windows' memory is kept so stale handles
// stay harmless.
void resetRegistry();

}  // namespace platform::window
