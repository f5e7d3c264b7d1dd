#include "tests/support/xvfb_session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfb {

bool haveProgram(const char* name)
{
    return run(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

namespace {

// As long as the tests' other waits (poll::kPatience): a loaded machine can
// take this long to start a server, only a fault longer.
constexpr int kStartLimitMs = 120000;

bool startOnce(Session* session)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Goes when the test does, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = "1024x768x" + std::to_string(session->depth);
        if (session->withoutGlx)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-extension", "GLX", static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    session->pid = pid;
    // Xvfb writes the display number it chose once it accepts clients.
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    while (poll(&reader, 1, kStartLimitMs) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        stop(session);
        return false;
    }
    session->display = std::atoi(number.c_str());
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        char runtime[] = "/tmp/kelvarin-xvfb-XXXXXX";
        if (mkdtemp(runtime)) {
            session->runtimeDir = runtime;
            setenv("XDG_RUNTIME_DIR", runtime, 1);
        }
    }
    return true;
}

}  // namespace

bool start(Session* session)
{
    // Servers starting at the same moment can race for one display number;
    // the loser exits at once, and another try picks a free one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (startOnce(session))
            return true;
    }
    return false;
}

void stop(Session* session)
{
    if (session->pid > 0) {
        kill(session->pid, SIGTERM);
        waitpid(session->pid, nullptr, 0);
    }
    session->pid = -1;
    if (!session->runtimeDir.empty())
        rmdir(session->runtimeDir.c_str());
    session->runtimeDir.clear();
}

int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string output(const std::string& command)
{
    std::string result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.append(buffer, n);
    pclose(pipe);
    return result;
}

bool framedSize(const std::string& xid, int* width, int* height)
{
    int innerWidth = 0, innerHeight = 0;
    std::sscanf(output("xdotool getwindowgeometry " + xid + " | grep Geometry").c_str(),
                " Geometry: %dx%d", &innerWidth, &innerHeight);
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string extents = output("xprop -id " + xid + " _NET_FRAME_EXTENTS");
    const size_t equals = extents.find('=');
    if (equals == std::string::npos || std::sscanf(extents.c_str() + equals + 1, " %d, %d, %d, %d",
                                                   &left, &right, &top, &bottom) != 4)
        return false;
    *width = innerWidth + left + right;
    *height = innerHeight + top + bottom;
    return true;
}

}  // namespace xvfb
