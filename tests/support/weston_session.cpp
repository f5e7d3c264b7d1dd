#include "tests/support/weston_session.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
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
    char folder[] = "/tmp/kelvarin-weston-XXXXXX";
    if (!mkdtemp(folder))
        return false;
    session->runtimeDir = folder;
    session->socket = "kelvarin-wayland";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        const std::string log = session->runtimeDir + "/weston.log";
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("XDG_RUNTIME_DIR", session->runtimeDir.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        if (!keepDisplay)
            unsetenv("DISPLAY");
        std::vector<std::string> all = {"weston", "--socket=" + session->socket};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("weston", argv.data());
        _exit(127);
    }
    session->pid = pid;
    const std::string path = session->runtimeDir + "/" + session->socket;
    bool ended = false;
    const bool listening = poll::until(
        [&] {
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            return ended || accepts(path);
        },
        poll::kPatience);
    if (ended)
        session->pid = -1;
    return listening && !ended;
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
    if (session->pid > 0) {
        kill(session->pid, SIGTERM);
        waitpid(session->pid, nullptr, 0);
    }
    session->pid = -1;
    if (!session->runtimeDir.empty())
        if (!std::getenv("KELVARIN_KEEP_WESTON_LOG"))
            xvfb::run("rm -rf '" + session->runtimeDir + "'");
    session->runtimeDir.clear();
}

bool running(const Session& session)
{
    return session.pid > 0 && waitpid(session.pid, nullptr, WNOHANG) == 0;
}

void useAsClient(const Session& session)
{
    setenv("XDG_RUNTIME_DIR", session.runtimeDir.c_str(), 1);
    setenv("WAYLAND_DISPLAY", session.socket.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("DISPLAY");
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
