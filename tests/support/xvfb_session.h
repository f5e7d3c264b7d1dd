// A private X server for the tests that need a display: Xvfb on a display
// number it picks itself, stopped with the test process.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace xvfb {

struct Session {
    std::unique_ptr<child::Process> server;  // while it runs
    int display = -1;
    std::string runtimeDir;   // made for Qt when the environment has none
    bool withoutGlx = false;  // a server with no GL for its clients
    int depth = 24;           // of its screen's root visual: 8 gives PseudoColor
    int width = 1024;         // of its screen, in pixels
    int height = 768;
};

// Starts Xvfb and points DISPLAY at it; false when it could not start.
bool start(Session* session);
void stop(Session* session);

// Runs a command under the session's display; its exit status, or -1.
int run(const std::string& command);
// A command's standard output.
std::string output(const std::string& command);
// The size of window `xid` with the window manager's frame around it
// (_NET_FRAME_EXTENTS); false while the window manager has given it none.
bool framedSize(const std::string& xid, int* width, int* height);

bool haveProgram(const char* name);

}  // namespace xvfb
