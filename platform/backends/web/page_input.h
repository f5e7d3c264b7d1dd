// What the page reports, decoded: one record per DOM event the page queued
// for the program, and the one place that hands each to the message model.
// It also keeps what the model must hear again when the page loses the
// keyboard: the keys and buttons still held, which are then released.
#pragma once

#include <string>
#include <vector>

#include "platform/api/win32_types.h"
#include "platform/backends/web/web_keys.h"
#include "platform/model/window_input.h"

namespace platform::web {

enum class PageEventKind {
    key = 1,      // a: down, b: auto-repeat, c: modifiers; code, key
    button = 2,   // a: 0 left, 1 right, 2 middle; b: pressed; c, d: client pixels; e: modifiers
    size = 3,     // a, b: client pixels; c, d: outer pixels; e: by the user; f: SIZE_* type
    close = 5,    // the close box
    command = 6,  // a: the menu item's or dialog button's id
    blur = 7,     // the page lost the keyboard
};

struct PageEvent {
    PageEventKind kind = PageEventKind::key;
    HWND window = nullptr;
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    std::string code;
    std::string key;
};

class PageInput {
public:
    void deliver(const PageEvent& event);
    // Every key and button still held, released on the window it went down on.
    void releaseEverything();

    size_t heldKeyCount() const { return heldKeys_.size(); }

private:
    struct HeldKey {
        HWND window;
        UINT virtualKey;
        UINT scanCode;
    };
    void key(const PageEvent& event);
    struct HeldButton {
        HWND window;
        window::ButtonReport last;
    };
    void button(HWND window, const window::ButtonReport& report);

    std::vector<HeldKey> heldKeys_;
    std::vector<HeldButton> heldButtons_;
};

}  // namespace platform::web
