// The new picture's file, which no signal leaves behind: unnamed where the filesystem allows.
#include "tools/snapshot/interrupted_write.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Every signal whose default action ends the program. Linux numbers them
// below 65; glibc keeps the two below SIGRTMIN for itself.
std::vector<int> endingSignals()
{
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

constexpr int kSignalLimit = 65;
struct sigaction earlier[kSignalLimit];
bool caught[kSignalLimit];
// Read by the handler: set and cleared only while the signals are blocked.
volatile int pendingFolder = -1;
const char* volatile pendingName = nullptr;

void removeAndEnd(int signal)
{
    if (pendingName)
        unlinkat(pendingFolder, pendingName, 0);
    // SA_RESETHAND has put the default action back: once this returns, the
    // signal ends the program, which the shell reports as 128 + signal.
    raise(signal);
}

// Holds every signal back while the file and its name change together.
class Held {
public:
    Held()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~Held() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

std::string hiddenName()
{
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".kelvarin-snapshot-";
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

// Gives the unnamed file open as `fd` a hidden name in `folder`.
bool linkUnnamed(int fd, int folder, std::string* name)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = hiddenName();
        bool linked = linkat(AT_FDCWD, self, folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
        // Without /proc, AT_EMPTY_PATH does the same for a privileged user.
        if (!linked && errno == ENOENT)
            linked = linkat(fd, "", folder, candidate.c_str(), AT_EMPTY_PATH) == 0;
        if (linked) {
            *name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}  // namespace

InterruptedWriteGuard::~InterruptedWriteGuard()
{
    if (fd_ >= 0)
        finish("", false);
    releaseSignals();
}

void InterruptedWriteGuard::catchSignals()
{
    if (catching_)
        return;
    catching_ = true;
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : endingSignals()) {
        sigaction(signal, nullptr, &earlier[signal]);
        // Ignored by whoever started us (nohup, a background job): left so.
        caught[signal] = earlier[signal].sa_handler != SIG_IGN;
        if (caught[signal])
            sigaction(signal, &action, nullptr);
    }
}

void InterruptedWriteGuard::releaseSignals()
{
    if (!catching_)
        return;
    catching_ = false;
    for (const int signal : endingSignals()) {
        if (caught[signal])
            sigaction(signal, &earlier[signal], nullptr);
    }
}

int InterruptedWriteGuard::create(int folder)
{
    // The unnamed file needs no handler while it is written, but is given its
    // name while the signals are caught, which they are for any thread.
    catchSignals();
    const int fd = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        folder_ = folder;
        fd_ = fd;
        unnamed_ = true;
        return fd;
    }
    // The filesystem or the kernel has no unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return -1;
    return createNamed(folder);
}

int InterruptedWriteGuard::createNamed(int folder)
{
    catchSignals();
    const Held held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = hiddenName();
        const int fd =
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            folder_ = folder;
            fd_ = fd;
            unnamed_ = false;
            name_ = name;
            pendingFolder = folder;
            pendingName = name_.c_str();
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool InterruptedWriteGuard::finish(const std::string& target, bool keep)
{
    const Held held;
    bool done = false;
    int reason = 0;
    if (keep && unnamed_) {
        // linkat cannot replace a file: a hidden name first, then the rename.
        if (linkUnnamed(fd_, folder_, &name_)) {
            pendingFolder = folder_;
            pendingName = name_.c_str();
        }
    }
    if (keep && !name_.empty())
        done = renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0;
    reason = errno;
    if (!done && !name_.empty())
        unlinkat(folder_, name_.c_str(), 0);
    pendingName = nullptr;
    name_.clear();
    close(fd_);
    fd_ = -1;
    releaseSignals();
    errno = reason;
    return done;
}
