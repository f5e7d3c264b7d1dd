// Qt key codes to Win32 virtual-key codes, as on a US keyboard.
#pragma once

#include "platform/linux/win32_types.h"

namespace platform::window {

// 0 for a key Win32 has no code for.
UINT virtualKeyForQtKey(int qtKey, bool keypad);
// Keys Win32 flags as extended (bit 24 of lParam): the arrow and editing
// block, right-hand modifiers aside.
bool isExtendedKey(UINT virtualKey);

}  // namespace platform::window
