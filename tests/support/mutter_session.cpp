#include "tests/support/mutter_session.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "tests/support/poll_until.h"

namespace mutter {
namespace {

using namespace std::chrono_literals;

// dbus-run-session's own children: mutter, which it waits for.
std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
    pid_t child = 0;
    while (list >> child)
        children.push_back(child);
    return children;
}

}  // namespace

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
    const std::string socket = session->runtime->path(session->socket);
    struct stat info {};
    const bool up = poll::until(
        [&] { return !session->process->running() || stat(socket.c_str(), &info) == 0; },
        poll::kPatience);
    if (up && session->process->running())
        return true;
    session->problem = "mutter did not come up: " + session->process->errSoFar();
    return false;
}

void stop(Session* session)
{
    if (session->process && session->process->running()) {
        // Ending mutter ends the bus session around it.
        for (const pid_t child : childrenOf(session->process->pid()))
            kill(child, SIGTERM);
        session->process->wait(30s);
    }
    session->process.reset();
    session->runtime.reset();
}

}  // namespace mutter
