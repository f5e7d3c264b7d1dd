// Button reports into button messages, and the buttons held.
#include "platform/model/mouse_buttons.h"

namespace platform::window {
namespace {

WPARAM& heldButtons()
{
    static WPARAM held = 0;
    return held;
}

WPARAM bitOf(MouseButton button)
{
    switch (button) {
    case MouseButton::left:
        return kMouseLeft;
    case MouseButton::right:
        return kMouseRight;
    default:
        return kMouseMiddle;
    }
}

UINT messageOf(MouseButton button, bool pressed)
{
    switch (button) {
    case MouseButton::left:
        return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::right:
        return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
        return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

}  // namespace

ButtonMessage buttonMessageFor(const ButtonReport& button, WPARAM heldBefore)
{
    const WPARAM bit = bitOf(button.button);
    WPARAM wParam = button.pressed ? heldBefore | bit : heldBefore & ~bit;
    if (button.modifiers & kModifierShift)
        wParam |= kMouseShift;
    if (button.modifiers & kModifierControl)
        wParam |= kMouseControl;
    return {messageOf(button.button, button.pressed), wParam};
}

ButtonMessage noteReportedButton(const ButtonReport& button)
{
    const ButtonMessage m = buttonMessageFor(button, heldButtons());
    heldButtons() = m.wParam & (kMouseLeft | kMouseRight | kMouseMiddle);
    return m;
}

void resetMouseButtons()
{
    heldButtons() = 0;
}

}  // namespace platform::window
