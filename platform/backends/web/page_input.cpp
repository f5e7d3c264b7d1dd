/*
 * Passes decoded page events on to the message model, and remembers which keys and buttons are
 * down on the way. Each press is recorded before it is reported and each release struck off, so
 * that a blur can release what is left. Without that, a key let go while the page lacks the
 * keyboard would stay down for the model.
 */
#include "platform/backends/web/page_input.h"

#include <algorithm>

#include "platform/model/window_input.h"

namespace platform::web {

using namespace window;

void PageInput::deliver(const PageEvent& event)
{
    switch (event.kind) {
    case PageEventKind::key:
        key(event);
        break;
    case PageEventKind::button:
        // Other button numbers are dropped, since the value is cast straight to MouseButton. Alt
        // is masked out of the modifiers; only Shift and Control go with a button.
        if (event.a >= 0 && event.a <= 2) {
            ButtonReport report;
            report.button = MouseButton(event.a);
            report.pressed = event.b != 0;
            report.x = event.c;
            report.y = event.d;
            report.modifiers = unsigned(event.e) & (kModifierShift | kModifierControl);
            button(event.window, report);
        }
        break;
    case PageEventKind::size:
        // The outer size is reported before the client size, and not at all for a minimised
        // window, which leaves the last one reported in place.
        if (UINT(event.f) != SIZE_MINIMIZED)
            inputOuterSize(event.window, event.c, event.d);
        inputClientSize(event.window, std::max(0, event.a), std::max(0, event.b), UINT(event.f),
                        event.e != 0);
        break;
    case PageEventKind::close:
        inputCloseRequest(event.window);
        break;
    case PageEventKind::command:
        inputCommand(event.window, UINT(event.a));
        break;
    case PageEventKind::blur:
        releaseEverything();
        break;
    }
}

void PageInput::key(const PageEvent& event)
{
    DomKeyEvent dom;
    dom.code = event.code;
    dom.key = event.key;
    dom.down = event.a != 0;
    dom.repeat = event.b != 0;
    dom.modifiers = unsigned(event.c);
    KeyReport report;
    // A key without a virtual key is neither reported nor recorded.
    if (!keyReportOfDom(dom, &report))
        return;
    // Both Shift keys are VK_SHIFT; each is held on its own scan code.
    const auto same = [&](const HeldKey& k) {
        return k.virtualKey == report.virtualKey && k.scanCode == report.scanCode;
    };
    const auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(), same);
    // A release is reported even if the key was not on record. An auto-repeat counts as held too,
    // so a key still down after a blur is recorded again by its next repeat. Further presses leave
    // the first record and its window as they are.
    if (report.action == KeyAction::release) {
        if (held != heldKeys_.end())
            heldKeys_.erase(held);
    } else if (held == heldKeys_.end()) {
        heldKeys_.push_back({event.window, report.virtualKey, report.scanCode});
    }
    inputKey(event.window, report);
}

// The model keeps the buttons' state and makes the messages; the page only
// remembers which it reported held, to let go of them when it loses focus.
void PageInput::button(HWND window, const ButtonReport& report)
{
    const auto held =
        std::find_if(heldButtons_.begin(), heldButtons_.end(),
                     [&](const HeldButton& b) { return b.last.button == report.button; });
    if (report.pressed && held == heldButtons_.end())
        heldButtons_.push_back({window, report});
    else if (!report.pressed && held != heldButtons_.end())
        heldButtons_.erase(held);
    inputButton(window, report);
}

void PageInput::releaseEverything()
{
    // The list is emptied before the first report, so whatever the model does in response finds no
    // key still recorded, and the loop runs over a copy nothing else can change.
    std::vector<HeldKey> keys;
    keys.swap(heldKeys_);
    for (const HeldKey& k : keys) {
        KeyReport report;
        report.virtualKey = k.virtualKey;
        report.scanCode = k.scanCode;
        report.action = KeyAction::release;
        inputKey(k.window, report);
    }
    std::vector<HeldButton> buttons;
    buttons.swap(heldButtons_);
    for (const HeldButton& b : buttons) {
        // The release repeats the position of the recorded press, as pointer moves are not tracked
        // here.
        ButtonReport release = b.last;
        release.pressed = false;
        release.modifiers = 0;
        inputButton(b.window, release);
    }
}

}  // namespace platform::web
