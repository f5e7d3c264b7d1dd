// Entry points of the window layer beyond the Win32 functions: a fresh start
// for tests, and the steps behind RegisterClassExA and DialogBoxParamA for
// callers that bring their own menu or dialog records.
#pragma once

#include <vector>

#include "platform/api/win32_types.h"
#include "platform/resources/resource_records.h"

namespace platform {

// Forgets every window, class, running dialog, queued message and held key.
// Windows' memory is kept, so stale handles stay harmless.
void resetWindowLayer();

// RegisterClassExA with the class menu already parsed; null: no menu.
WORD registerWindowClass(const WNDCLASSEXA* windowClass, const MenuTemplate* menu);

// DialogBoxParamA with the template already parsed. `controlIcons` runs
// parallel to the controls (the icon of an SS_ICON static, else null).
INT_PTR runModalDialog(HINSTANCE instance, const DialogTemplate& dialogTemplate,
                       const std::vector<HICON>& controlIcons, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam);

}  // namespace platform
