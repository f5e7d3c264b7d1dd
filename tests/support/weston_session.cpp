#include "tests/support/weston_session.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/support/xvfb_session.h"

namespace weston {
namespace {

using namespace std::chrono_literals;

bool accepts(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        close(fd);
        return false;
    }
    path.copy(address.sun_path, path.size());
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

bool start(Session* session, const std::vector<std::string>& arguments, bool keepDisplay)
{
    session->runtimeDir = child::newFolder("weston");
    if (session->runtimeDir.empty())
        return false;
    session->socket = "kelvarin-wayland";
    std::vector<std::string> argv = {"weston", "--socket=" + session->socket};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> removed = {"WAYLAND_DISPLAY"};
    if (!keepDisplay)
        removed.push_back("DISPLAY");
    child::Start start;
    start.argv = argv;
    start.environment = child::environmentWith({"XDG_RUNTIME_DIR=" + session->runtimeDir}, removed);
    start.log = session->runtimeDir + "/weston.log";
    start.onTestEnd = SIGTERM;
    session->compositor = std::make_unique<child::Process>(start);
    const std::string path = session->runtimeDir + "/" + session->socket;
    if (session->compositor->waitFor([&] { return accepts(path); }, poll::kPatience))
        return true;
    session->compositor.reset();
    return false;
}

}  // namespace

bool startHeadless(Session* session, int width, int height)
{
    return start(session,
                 {"--backend=headless-backend.so", "--use-pixman", "--debug",
                  "--width=" + std::to_string(width), "--height=" + std::to_string(height)},
                 false);
}

bool startNested(Session* session, int width, int height, int scale)
{
    if (!start(session,
               {"--backend=x11-backend.so", "--use-pixman",
                "--width=" + std::to_string(width / scale),
                "--height=" + std::to_string(height / scale), "--scale=" + std::to_string(scale)},
               true))
        return false;
    const std::string id = xvfb::output("timeout 120 xdotool search --sync --onlyvisible --class "
                                        "'^Weston Compositor$' | head -n 1");
    if (id.empty())
        return false;
    session->xWindow = std::stoul(id);
    return true;
}

void stop(Session* session)
{
    session->compositor.reset();
    if (!session->runtimeDir.empty())
        if (!std::getenv("KELVARIN_KEEP_WESTON_LOG"))
            child::removeFolder(session->runtimeDir);
    session->runtimeDir.clear();
}

bool running(const Session& session)
{
    return session.compositor && session.compositor->running();
}

std::vector<std::string> clientEnvironment(const Session& session,
                                           const std::vector<std::string>& more)
{
    std::vector<std::string> changes = {"XDG_RUNTIME_DIR=" + session.runtimeDir,
                                        "WAYLAND_DISPLAY=" + session.socket,
                                        "QT_QPA_PLATFORM=wayland"};
    changes.insert(changes.end(), more.begin(), more.end());
    return child::environmentWith(changes, {"DISPLAY"});
}

std::string screenshot(const Session& session)
{
    // The screenshooter writes wayland-screenshot-*.png into its working folder.
    const std::string folder = session.runtimeDir + "/shots";
    xvfb::run("rm -rf '" + folder + "' && mkdir -p '" + folder + "'");
    const std::string command = "cd '" + folder + "' && env -u DISPLAY XDG_RUNTIME_DIR='" +
                                session.runtimeDir + "' WAYLAND_DISPLAY='" + session.socket +
                                "' timeout 120 weston-screenshooter >/dev/null 2>&1";
    if (xvfb::run(command) != 0)
        return "";
    const std::string name = xvfb::output("ls '" + folder + "' | head -n 1");
    return name.empty() ? "" : folder + "/" + name.substr(0, name.find('\n'));
}

}  // namespace weston
