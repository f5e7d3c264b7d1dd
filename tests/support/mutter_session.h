// A private mutter (GNOME's compositor) for the Wayland tests: nested in the
// test's Xvfb, with a session bus of its own and a runtime folder of its own.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace mutter {

struct Session {
    std::unique_ptr<child::Scratch> runtime;  // XDG_RUNTIME_DIR of the compositor and its clients
    std::unique_ptr<child::Process> process;  // dbus-run-session, mutter below it
    std::string socket;                       // WAYLAND_DISPLAY
    std::string problem;                      // why it did not start
};

// On the current DISPLAY, one output of `width` x `height` pixels at `scale`;
// false (with `problem` said) when it did not come up.
bool startNested(Session* session, int width, int height, int scale);
void stop(Session* session);

}  // namespace mutter
