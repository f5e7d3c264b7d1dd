// The model's mouse buttons: button reports into the messages Win32 posts for
// them, with the one button state they are built from.
#pragma once

#include "platform/api/win32_types.h"
#include "platform/model/window_input.h"

namespace platform::window {

// Mouse messages' wParam bits (MK_*).
constexpr WPARAM kMouseLeft = 0x0001;
constexpr WPARAM kMouseRight = 0x0002;
constexpr WPARAM kMouseShift = 0x0004;
constexpr WPARAM kMouseControl = 0x0008;
constexpr WPARAM kMouseMiddle = 0x0010;

struct ButtonMessage {
    UINT message;
    WPARAM wParam;
};
// The message and wParam Win32 gives a button report when `heldBefore` (the
// kMouse button bits) were held before it: the wParam says which buttons are
// held after the change, and which modifiers.
ButtonMessage buttonMessageFor(const ButtonReport& button, WPARAM heldBefore);
// Takes a report into the button state and returns its message.
ButtonMessage noteReportedButton(const ButtonReport& button);
// No button held.
void resetMouseButtons();

}  // namespace platform::window
