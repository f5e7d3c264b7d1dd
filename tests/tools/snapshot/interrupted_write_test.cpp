// The new file where the filesystem gives it a name from the start: every
// signal that ends the program by default removes it first.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tools/snapshot/interrupted_write.h"

namespace {

// Signals whose default action ends a program, but SIGKILL and SIGSTOP,
// which no program can catch.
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

// In a child: makes the named file, says so on `ready` and waits for the
// signal. The parent checks the file is there first, so the handler had a
// file to remove.
pid_t writerInChild(const std::string& folder, int ready)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // A signal that dumps core leaves no core file in the test's folder.
    const rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    const int open = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    InterruptedWriteGuard guard;
    const int fd = guard.createNamed(open);
    const char byte = fd >= 0 && write(fd, "png", 3) == 3 ? 'y' : 'n';
    if (write(ready, &byte, 1) != 1)
        _exit(3);
    for (;;)
        pause();
}

TEST(InterruptedWrite, EverySignalThatEndsTheProgramRemovesTheNamedFileFirst)
{
    for (const int signal : endingSignals()) {
        SCOPED_TRACE(std::to_string(signal) + " " + strsignal(signal));
        child::Scratch scratch;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t pid = writerInChild(scratch.path(), pipeEnds[1]);
        ASSERT_GT(pid, 0);
        close(pipeEnds[1]);
        char byte = 0;
        const bool told = read(pipeEnds[0], &byte, 1) == 1;
        close(pipeEnds[0]);
        const std::vector<std::string> whileWriting = scratch.entries();
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(told && byte == 'y') << "the child made no file";
        ASSERT_EQ(whileWriting.size(), 1u);
        EXPECT_EQ(whileWriting[0].rfind(".kelvarin-snapshot-", 0), 0u) << whileWriting[0];
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_TRUE(scratch.entries().empty()) << "left " << scratch.entries()[0];
    }
}

TEST(InterruptedWrite, FinishingGivesTheFileItsNameOrRemovesIt)
{
    child::Scratch scratch;
    const int folder = open(scratch.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed where the filesystem allows");
        {
            InterruptedWriteGuard guard;
            const int fd = named ? guard.createNamed(folder) : guard.create(folder);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ASSERT_EQ(write(fd, "kept", 4), 4);
            EXPECT_TRUE(guard.finish("kept.png", true)) << std::strerror(errno);
        }
        EXPECT_EQ(child::readFile(scratch.path("kept.png")), "kept");
        {
            InterruptedWriteGuard guard;
            const int fd = named ? guard.createNamed(folder) : guard.create(folder);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, "dropped", 7), 7);
            EXPECT_FALSE(guard.finish("kept.png", false));
        }
        {
            // Left unfinished: the guard removes it as it goes.
            InterruptedWriteGuard guard;
            ASSERT_GE(named ? guard.createNamed(folder) : guard.create(folder), 0);
        }
        EXPECT_EQ(scratch.entries(), std::vector<std::string>{"kept.png"});
        EXPECT_EQ(child::readFile(scratch.path("kept.png")), "kept");
    }
    close(folder);
}

}  // namespace
