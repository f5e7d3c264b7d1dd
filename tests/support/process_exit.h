// Waiting for a child process to end: its pidfd becomes readable when it
// exits, so the wait wakes on the exit itself.
#pragma once

#include <cerrno>
#include <chrono>
#include <sys/select.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process {

// Reaps the child `pid` once it has ended, within `limit`; false when it is
// still running then (or is no child of ours).
inline bool waitForExit(pid_t pid, std::chrono::milliseconds limit, int* status)
{
    const int exits = int(syscall(SYS_pidfd_open, pid, 0));
    if (exits < 0)
        return waitpid(pid, status, WNOHANG) == pid;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    for (;;) {
        if (waitpid(pid, status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // select, not poll: the tests' poll namespace shares that name.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(exits, &readable);
        timeval timeout{long(left.count() / 1000), long(left.count() % 1000) * 1000 + 1000};
        if (select(exits + 1, &readable, nullptr, nullptr, &timeout) < 0 && errno != EINTR)
            break;
    }
    close(exits);
    return ended;
}

}  // namespace process
