// The keyboard as the fetched messages left it, and the characters keys
// produce: what TranslateMessage and TranslateAcceleratorA decide with.
#pragma once

#include "platform/linux/win32_types.h"

namespace platform::window {

// A fetch removed this input message; `character` is what the window system
// said the key produces (0 for none).
void noteFetchedInput(const MSG& msg, unsigned character);
// Key state as the fetched messages left it.
bool keyHeld(UINT virtualKey);
// True when the Alt key-up fetched last followed Alt's own key-down with no
// other key or button in between.
bool altReleasedAlone();
// What a key produces on a US keyboard when the window system said nothing.
unsigned characterForVirtualKey(UINT virtualKey, bool shift);
// No key held, no key-down fetched.
void resetKeyboard();

}  // namespace platform::window
