// A private Weston for the Wayland tests, on a runtime folder of its own:
// headless (no X server at all) or nested in the test's Xvfb, where xdotool
// can type and click into it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace weston {

struct Session {
    std::unique_ptr<child::Process> compositor;
    std::string runtimeDir;     // XDG_RUNTIME_DIR of the compositor and its clients
    std::string socket;         // WAYLAND_DISPLAY
    unsigned long xWindow = 0;  // the nested compositor's window on the X server
};

// Headless with the pixman renderer and the screenshooter allowed; false when
// it did not come up.
bool startHeadless(Session* session, int width, int height);
// With its X11 backend on the current DISPLAY, `width` x `height` pixels at
// `scale`.
bool startNested(Session* session, int width, int height, int scale = 1);
void stop(Session* session);
// Whether the compositor is still up.
bool running(const Session& session);

// The environment of a client of this compositor: the test's own with Qt's
// Wayland platform on it, no X server to fall back on, and `more` in place.
std::vector<std::string> clientEnvironment(const Session& session,
                                           const std::vector<std::string>& more = {});

// A PNG of the compositor's output through its screenshooter, or "" when it
// gave none.
std::string screenshot(const Session& session);

}  // namespace weston
