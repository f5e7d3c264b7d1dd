#include "tests/support/kwin_session.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "tests/support/bus_compositor.h"

namespace kwin {
namespace {

constexpr const char* kInstalled = "/usr/bin/kwin_wayland";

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
    return bus_compositor::cameUp(*session->process, session->runtime->path(session->socket),
                                  "kwin", &session->problem);
}

void stop(Session* session)
{
    bus_compositor::end(&session->process);
    session->runtime.reset();
    session->home.reset();
}

}  // namespace kwin
