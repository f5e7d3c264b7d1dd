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
        if (event.a >= 0 && event.a <= 2)
            button(event.window, MouseButton(event.a), event.b != 0, event.c, event.d,
                   unsigned(event.e));
        break;
    case PageEventKind::size:
        if (UINT(event.f) != SIZE_MINIMIZED)
            inputOuterSize(event.window, event.c, event.d);
        inputClientSize(event.window, std::max(0, event.a), std::max(0, event.b), UINT(event.f),
                        event.e != 0);
        break;
    case PageEventKind::expose:
        inputExposure(event.window);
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
    if (!keyReportOfDom(dom, &report))
        return;
    // Both Shift keys are VK_SHIFT; each is held on its own scan code.
    const auto same = [&](const HeldKey& k) {
        return k.virtualKey == report.virtualKey && k.scanCode == report.scanCode;
    };
    const auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(), same);
    if (report.action == KeyAction::release) {
        if (held != heldKeys_.end())
            heldKeys_.erase(held);
    } else if (held == heldKeys_.end()) {
        heldKeys_.push_back({event.window, report.virtualKey, report.scanCode});
    }
    inputKey(event.window, report);
}

// The message and the wParam bits for a button that changed; the model
// takes them as they are.
void PageInput::button(HWND window, MouseButton which, bool pressed, int x, int y,
                       unsigned modifiers)
{
    static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr WPARAM kBit[] = {kMouseLeft, kMouseRight, 0x0010};
    const int i = int(which);
    if (pressed == ((heldButtons_ & kBit[i]) != 0))
        return;
    heldButtons_ = pressed ? heldButtons_ | kBit[i] : heldButtons_ & ~kBit[i];
    buttonWindow_ = window;
    lastX_ = x;
    lastY_ = y;
    WPARAM flags = heldButtons_;
    if (modifiers & kModifierShift)
        flags |= kMouseShift;
    if (modifiers & kModifierControl)
        flags |= kMouseControl;
    inputButton(window, pressed ? kDown[i] : kUp[i], flags, x, y);
}

void PageInput::releaseEverything()
{
    std::vector<HeldKey> keys;
    keys.swap(heldKeys_);
    for (const HeldKey& k : keys) {
        KeyReport report;
        report.virtualKey = k.virtualKey;
        report.scanCode = k.scanCode;
        report.action = KeyAction::release;
        inputKey(k.window, report);
    }
    for (MouseButton b : {MouseButton::left, MouseButton::right, MouseButton::middle})
        button(buttonWindow_, b, false, lastX_, lastY_, 0);
}

}  // namespace platform::web
