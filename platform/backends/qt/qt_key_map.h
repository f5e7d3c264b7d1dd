// Qt key codes and key events as the model's key reports, as on a US keyboard.
#pragma once

#include "platform/api/win32_types.h"
#include "platform/model/window_input.h"

class QKeyEvent;

namespace platform::window {

// 0 for a key Win32 has no code for.
UINT virtualKeyForQtKey(int qtKey, bool keypad);
// False for a key Win32 has no code for, and for the release that Qt sends
// with each auto-repeated press (Win32 repeats only the key-down).
bool keyReportOf(const QKeyEvent& event, KeyReport* report);
// Reports a key press or release to the model for `window`.
void postQtKey(HWND window, const QKeyEvent* event);

}  // namespace platform::window
