// The page's keyboard events as key reports: the physical key's DOM `code`
// gives the virtual key and the scan code the Qt backend reports on Linux
// (the kernel's key number, low 8 bits), the DOM `key` the character.
#pragma once

#include <string>

#include "platform/model/window_input.h"

namespace platform::web {

struct DomKeyEvent {
    std::string code;  // KeyboardEvent.code, e.g. "KeyR", "ArrowLeft"
    std::string key;   // KeyboardEvent.key, e.g. "r", "?", "ArrowLeft"
    bool down = true;
    bool repeat = false;
    unsigned modifiers = 0;  // window::kModifier* bits, as the event has them
};

// False for a key the window layer has no virtual key for.
bool keyReportOfDom(const DomKeyEvent& event, window::KeyReport* report);

// The virtual key and scan code of a DOM code; 0 for none.
UINT virtualKeyOfDomCode(const std::string& code, const std::string& key);
UINT scanCodeOfDomCode(const std::string& code);

}  // namespace platform::web
