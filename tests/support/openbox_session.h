// openbox as the window manager of the test's X server (the current
// DISPLAY), with a home, settings, caches and a log of its own.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace openbox {

struct Session {
    std::unique_ptr<child::Scratch> home;  // its HOME, XDG folders and log
    std::unique_ptr<child::Process> process;
    std::string problem;  // why it did not start
};

// Starts openbox and waits until it manages windows: a window of the
// test's own mapped on the display is in its client list. False, with
// `problem` said, when it ended or did not come to manage one in time.
bool start(Session* session);
void stop(Session* session);

}  // namespace openbox
