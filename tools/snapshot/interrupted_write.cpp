// The guard that removes a half-written picture when a signal ends the program.
#include "tools/snapshot/interrupted_write.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction earlier[3];
bool caught[3];
// Read by the handler: set and cleared only while the signals are blocked.
const char* volatile pendingFile = nullptr;

void removeAndEnd(int signal)
{
    if (pendingFile)
        unlink(pendingFile);
    // SA_RESETHAND has put the default action back: once this returns, the
    // signal ends the program, which the shell reports as 128 + signal.
    raise(signal);
}

sigset_t theSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}

// Holds the signals back while the file and its name change together.
class Held {
public:
    Held()
    {
        const sigset_t set = theSignals();
        sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~Held() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

}  // namespace

InterruptedWriteGuard::InterruptedWriteGuard()
{
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    action.sa_mask = theSignals();
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], nullptr, &earlier[i]);
        // Ignored by whoever started us (nohup, a background job): left so.
        caught[i] = earlier[i].sa_handler != SIG_IGN;
        if (caught[i])
            sigaction(kSignals[i], &action, nullptr);
    }
}

InterruptedWriteGuard::~InterruptedWriteGuard()
{
    if (!path_.empty())
        finish("", false);
    for (int i = 0; i < 3; ++i) {
        if (caught[i])
            sigaction(kSignals[i], &earlier[i], nullptr);
    }
}

int InterruptedWriteGuard::create(std::string* path)
{
    const Held held;
    const int fd = mkstemp(path->data());
    if (fd >= 0) {
        path_ = *path;
        pendingFile = path_.c_str();
    }
    return fd;
}

bool InterruptedWriteGuard::finish(const std::string& target, bool keep)
{
    const Held held;
    bool renamed = false;
    if (keep)
        renamed = std::rename(path_.c_str(), target.c_str()) == 0;
    const int reason = errno;
    if (!renamed)
        unlink(path_.c_str());
    pendingFile = nullptr;
    path_.clear();
    errno = reason;
    return renamed;
}
