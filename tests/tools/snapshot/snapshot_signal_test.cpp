// A signal that ends kelvarin-snapshot while it writes leaves what was at the
// output path and nothing else: the new file has no name until it is whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/poll_until.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kOldBytes = "the picture that was here";

// Whether the tool has a new file in the scratch folder open with something
// written to it, named or not.
bool writingNewFile(pid_t pid, const child::Scratch& scratch)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* folder = opendir(fds.c_str());
    if (!folder)
        return false;
    bool writing = false;
    while (const dirent* entry = readdir(folder)) {
        const std::string fd = fds + "/" + entry->d_name;
        char text[4096];
        const ssize_t length = readlink(fd.c_str(), text, sizeof text - 1);
        if (length <= 0)
            continue;
        const std::string target(text, size_t(length));
        const bool inScratch = target.rfind(scratch.path() + "/", 0) == 0;
        const bool isNew = target.find(" (deleted)") != std::string::npos ||
                           target.find("/.kelvarin-snapshot-") != std::string::npos;
        struct stat status = {};
        if (inScratch && isNew && stat(fd.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_size > 0)
            writing = true;
    }
    closedir(folder);
    return writing;
}

// Signals whose default action dumps core do so here without a core file in
// the tool's folder.
class NoCoreFiles {
public:
    NoCoreFiles()
    {
        getrlimit(RLIMIT_CORE, &before_);
        const rlimit none = {0, before_.rlim_max};
        setrlimit(RLIMIT_CORE, &none);
    }
    ~NoCoreFiles() { setrlimit(RLIMIT_CORE, &before_); }

private:
    rlimit before_ = {};
};

// Every signal that ends a program by default, SIGKILL among them: none can
// leave the new file behind.
TEST(SnapshotSignals, EndingTheToolMidWriteLeavesOnlyWhatWasThere)
{
    const NoCoreFiles noCores;
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPIPE,
                             SIGQUIT, SIGVTALRM, SIGPROF, SIGRTMIN, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        child::Scratch scratch;
        child::writeFile(scratch.path("t.png"), kOldBytes);
        // The largest picture: seconds of writing to catch it in.
        child::Process tool({KELVARIN_SNAPSHOT, "t.png", "--size", "8192x8192"}, environment,
                            scratch.path());
        ASSERT_TRUE(poll::until(
            [&] { return writingNewFile(tool.pid(), scratch) || !tool.running(); }, 120s));
        // Held still, so the signal is sure to find it writing.
        kill(tool.pid(), SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(tool.pid(), &status, WUNTRACED), tool.pid());
        ASSERT_TRUE(WIFSTOPPED(status)) << "it ended before it could be stopped";
        ASSERT_TRUE(writingNewFile(tool.pid(), scratch)) << "it finished before the signal";
        // Nobody sees the new file while it is written.
        EXPECT_EQ(scratch.entries(), std::vector<std::string>{"t.png"});
        kill(tool.pid(), signal);
        kill(tool.pid(), SIGCONT);
        const child::Outcome outcome = tool.wait(60s);
        ASSERT_TRUE(outcome.ended);
        // Ended by the signal itself, as the shell reports with 128 + signal.
        EXPECT_EQ(outcome.signal, signal) << "exit code " << outcome.exitCode << "\n"
                                          << outcome.err;
        EXPECT_EQ(scratch.entries(), std::vector<std::string>{"t.png"});
        EXPECT_EQ(child::readFile(scratch.path("t.png")), kOldBytes);
    }
}

}  // namespace
