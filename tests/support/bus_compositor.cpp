#include "tests/support/bus_compositor.h"

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "tests/support/poll_until.h"

namespace bus_compositor {
namespace {

using namespace std::chrono_literals;

// dbus-run-session's own children: the compositor, which it waits for.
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

bool cameUp(child::Process& process, const std::string& socketPath, const std::string& name,
            std::string* problem)
{
    struct stat info {};
    const bool up =
        poll::until([&] { return !process.running() || stat(socketPath.c_str(), &info) == 0; },
                    poll::kPatience);
    if (up && process.running())
        return true;
    *problem = name + " did not come up: " + process.errSoFar();
    return false;
}

void end(std::unique_ptr<child::Process>* process)
{
    if (*process && (*process)->running()) {
        for (const pid_t child : childrenOf((*process)->pid()))
            kill(child, SIGTERM);
        (*process)->wait(30s);
    }
    process->reset();
}

}  // namespace bus_compositor
