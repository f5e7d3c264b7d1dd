// A private kwin_wayland (KDE's compositor) for the Wayland tests: windowed in
// the test's Xvfb, with a session bus, a runtime folder and a configuration of
// its own.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace kwin {

struct Session {
    std::unique_ptr<child::Scratch> runtime;  // XDG_RUNTIME_DIR of the compositor and its clients
    std::unique_ptr<child::Scratch> home;     // its program copy and its configuration
    std::unique_ptr<child::Process> process;  // dbus-run-session, kwin below it
    std::string socket;                       // WAYLAND_DISPLAY
    std::string problem;                      // why it did not start
};

// On the current DISPLAY, one output of `width` x `height` logical pixels at
// `scale`; false (with `problem` said) when it did not come up.
bool startWindowed(Session* session, int width, int height, int scale);
void stop(Session* session);

}  // namespace kwin
