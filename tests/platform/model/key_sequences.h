// Key sequences a user types, each with the key and character messages Win32
// gives for it. The scripted window system's test and the Qt backend's test
// both check their messages against this one table, so the two cannot differ.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/scripted_windows.h"

namespace keys {

struct Expected {
    UINT message;
    WPARAM key;     // the virtual-key code, or the character
    LPARAM bits;    // lParam bits 24-31: extended, Alt, previous state, transition
    bool repeated;  // a merged auto-repeat, whose count is the repeats' (1 otherwise)
};

struct Sequence {
    const char* name;
    const char* xdotool;  // how the Qt backend's test types it
    void (*script)(platform::ScriptedWindowSystem& source, HWND window);
    std::vector<Expected> expected;
};

const std::vector<Sequence>& sequences();

// The key and character messages among `log`, as a table row's text; the
// scan code (bits 16-23) is the keyboard's own and is left out.
std::string describe(const std::vector<recording::Received>& log);
std::string describe(const std::vector<Expected>& expected);

}  // namespace keys
