#include "tests/support/kwin_session.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

#include "tests/support/poll_until.h"

namespace kwin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kInstalled = "/usr/bin/kwin_wayland";

// dbus-run-session's own children: kwin, which it waits for.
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

bool startWindowed(Session* session, int width, int height, int scale)
{
    session->runtime = std::make_unique<child::Scratch>();
    session->home = std::make_unique<child::Scratch>();
    chmod(session->runtime->path().c_str(), 0700);
    // The packaged program carries a file capability that a machine may not
    // grant (exec fails with EPERM); a copy carries none. Its name stays: kwin's
    // own Qt platform plugin loads only in a program whose path ends in it.
    const std::string program = session->home->path("kwin_wayland");
    std::error_code error;
    std::filesystem::copy_file(kInstalled, program, error);
    if (error) {
        session->problem = std::string("no copy of ") + kInstalled + ": " + error.message();
        return false;
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all, error);
    session->socket = "kelvarin-kwin";
    const std::vector<std::string> environment = child::environmentWith(
        {"XDG_RUNTIME_DIR=" + session->runtime->path(), "HOME=" + session->home->path(),
         "XDG_CONFIG_HOME=" + session->home->path("config"),
         "XDG_CACHE_HOME=" + session->home->path("cache")},
        {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
         "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"});
    session->process = std::make_unique<child::Process>(
        std::vector<std::string>{"dbus-run-session", "--", program, "--x11-display",
                                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0", "--socket",
                                 session->socket, "--width", std::to_string(width), "--height",
                                 std::to_string(height), "--scale", std::to_string(scale),
                                 "--no-lockscreen"},
        environment, session->home->path());
    const std::string socket = session->runtime->path(session->socket);
    struct stat info {};
    const bool up = poll::until(
        [&] { return !session->process->running() || stat(socket.c_str(), &info) == 0; },
        poll::kPatience);
    if (up && session->process->running())
        return true;
    session->problem = "kwin did not come up: " + session->process->errSoFar();
    return false;
}

void stop(Session* session)
{
    if (session->process && session->process->running()) {
        // Ending kwin ends the bus session around it.
        for (const pid_t child : childrenOf(session->process->pid()))
            kill(child, SIGTERM);
        session->process->wait(30s);
    }
    session->process.reset();
    session->runtime.reset();
    session->home.reset();
}

}  // namespace kwin
