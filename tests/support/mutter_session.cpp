#include "tests/support/mutter_session.h"

#include <sys/stat.h>

#include "tests/support/bus_compositor.h"

namespace mutter {

bool startNested(Session* session, int width, int height, int scale)
{
    session->runtime = std::make_unique<child::Scratch>();
    chmod(session->runtime->path().c_str(), 0700);
    session->socket = "kelvarin-mutter";
    const std::vector<std::string> environment = child::environmentWith(
        {"XDG_RUNTIME_DIR=" + session->runtime->path(),
         "MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(width) + "x" + std::to_string(height),
         "MUTTER_DEBUG_DUMMY_MONITOR_SCALES=" + std::to_string(scale)},
        {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"});
    session->process = std::make_unique<child::Process>(
        std::vector<std::string>{"dbus-run-session", "--", "mutter", "--nested", "--wayland",
                                 "--no-x11", "--wayland-display=" + session->socket},
        environment, session->runtime->path());
    return bus_compositor::cameUp(*session->process, session->runtime->path(session->socket),
                                  "mutter", &session->problem);
}

void stop(Session* session)
{
    bus_compositor::end(&session->process);
    session->runtime.reset();
}

}  // namespace mutter
