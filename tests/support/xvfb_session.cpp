#include "tests/support/xvfb_session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace xvfb {

bool haveProgram(const char* name)
{
    return run(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

namespace {

// As long as the tests' other waits (poll::kPatience): a loaded machine can
// take this long to start a server, only a fault longer.
constexpr std::chrono::seconds kStartLimit{120};

bool startOnce(Session* session)
{
    // -noreset: by default the server resets when its last client leaves,
    // and closes a connection that comes in while it does; a test's next
    // program or xdotool, started as the one before ends, would then fail to
    // open the display.
    std::vector<std::string> argv = {"Xvfb",
                                     "-displayfd",
                                     "1",
                                     "-screen",
                                     "0",
                                     std::to_string(session->width) + "x" +
                                         std::to_string(session->height) + "x" +
                                         std::to_string(session->depth),
                                     "-nolisten",
                                     "tcp",
                                     "-noreset"};
    if (session->withoutGlx)
        argv.insert(argv.end(), {"-extension", "GLX"});
    child::Start start;
    start.argv = argv;
    start.environment = child::environmentWith({});
    start.onTestEnd = SIGTERM;
    auto server = std::make_unique<child::Process>(start);
    // Xvfb writes the display number it chose on its stdout once it accepts
    // clients; one that lost a race for the number ends.
    const auto said = [&] { return server->outSoFar().find('\n') != std::string::npos; };
    if (!server->waitFor(said, kStartLimit))
        return false;
    const std::string number = server->outSoFar();
    session->server = std::move(server);
    session->display = std::atoi(number.c_str());
    setenv("DISPLAY", (":" + std::to_string(session->display)).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        session->runtimeDir = child::newFolder("xvfb");
        if (!session->runtimeDir.empty())
            setenv("XDG_RUNTIME_DIR", session->runtimeDir.c_str(), 1);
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
    session->server.reset();
    if (!session->runtimeDir.empty()) {
        // With what its clients left there (D-Bus's services folder).
        child::removeFolder(session->runtimeDir);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && session->runtimeDir == runtime)
            unsetenv("XDG_RUNTIME_DIR");
    }
    session->runtimeDir.clear();
}

namespace {

// A command through the shell, with the test's environment as it is now
// (the session's DISPLAY). Commands that could wait for ever bound their own
// waits (timeout N ...), and the test's own time limit bounds the rest. What
// it starts in the background runs on after it (xdotool typing into a modal
// loop the test is in), so it stays in the test's process group.
child::Outcome shell(const std::string& command)
{
    child::Start start;
    start.argv = {"sh", "-c", command};
    start.environment = child::environmentWith({});
    start.ownGroup = false;
    child::Process process(start);
    return process.wait(std::chrono::hours(24));
}

}  // namespace

int run(const std::string& command)
{
    const child::Outcome outcome = shell(command);
    // What it says goes to the test's own output, as from a shell.
    std::cout << outcome.out << std::flush;
    std::cerr << outcome.err << std::flush;
    return outcome.ended && outcome.signal == 0 ? outcome.exitCode : -1;
}

std::string output(const std::string& command)
{
    const child::Outcome outcome = shell(command);
    std::cerr << outcome.err << std::flush;
    return outcome.out;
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
