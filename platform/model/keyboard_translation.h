// The model's keyboard: key reports into the key messages Win32 posts for
// them, the one key state (as reported, and as the fetched messages left it),
// and the characters keys produce: what TranslateMessage and
// TranslateAcceleratorA decide with.
#pragma once

#include "platform/api/win32_types.h"
#include "platform/model/window_input.h"

namespace platform::window {

struct KeyMessage {
    UINT message;
    LPARAM lParam;
};
// The message and lParam Win32 gives a key report; `wasDown` says whether the
// key was down before it.
KeyMessage keyMessageFor(const KeyReport& key, bool wasDown);
// Takes a report into the key state as reported and returns its message.
KeyMessage noteReportedKey(const KeyReport& key);
// Keys Win32 flags as extended (bit 24 of lParam): the arrow and editing
// block, right-hand modifiers aside.
bool isExtendedKey(UINT virtualKey);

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
