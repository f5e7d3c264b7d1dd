// Mouse button sequences a user clicks, each with the button messages Win32
// gives for it. The scripted window system's test and the Qt backend's test
// both check their messages against this one table, so the two cannot differ.
#pragma once

#include <string>
#include <vector>

#include "platform/model/window_input.h"
#include "platform/win32.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/scripted_windows.h"

namespace buttons {

// A press or a release at (x, y) in client pixels, with the modifiers held
// (platform::window::kModifierShift, kModifierControl).
struct Step {
    platform::window::MouseButton button;
    bool pressed;
    int x;
    int y;
    unsigned modifiers;
};

struct Expected {
    UINT message;
    WPARAM wParam;  // the MK_* bits
    int x;
    int y;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expected> expected;
};

const std::vector<Sequence>& sequences();

// The steps as scripted input.
void script(const Sequence& sequence, platform::ScriptedWindowSystem& source, HWND window);
// The steps as one xdotool command line (without "xdotool") for X window
// `xid`, whose client area starts at (clientLeft, clientTop) in it; the
// modifiers are released at the end.
std::string xdotool(const Sequence& sequence, const std::string& xid, int clientLeft,
                    int clientTop);

// The button messages among `log`, as a table row's text.
std::string describe(const std::vector<recording::Received>& log);
std::string describe(const std::vector<Expected>& expected);
// How many button messages `log` holds.
size_t count(const std::vector<recording::Received>& log);

}  // namespace buttons
