// A signal that ends kelvarin-snapshot while it writes takes the new,
// unfinished file with it and leaves what was at the output path.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/poll_until.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kOldBytes = "the picture that was here";

bool writingNewFile(const child::Scratch& scratch)
{
    for (const std::string& name : scratch.entries()) {
        if (name.rfind(".kelvarin-snapshot-", 0) == 0 &&
            !child::readFile(scratch.path(name)).empty())
            return true;
    }
    return false;
}

TEST(SnapshotSignals, EndingTheToolMidWriteRemovesItsNewFile)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        child::Scratch scratch;
        child::writeFile(scratch.path("t.png"), kOldBytes);
        // The largest picture: seconds of writing to catch it in.
        child::Process tool({KELVARIN_SNAPSHOT, "t.png", "--size", "8192x8192"}, environment,
                            scratch.path());
        ASSERT_TRUE(poll::until([&] { return writingNewFile(scratch) || !tool.running(); }, 120s));
        // Held still, so the signal is sure to find it writing.
        kill(tool.pid(), SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(tool.pid(), &status, WUNTRACED), tool.pid());
        ASSERT_TRUE(WIFSTOPPED(status)) << "it ended before it could be stopped";
        ASSERT_TRUE(writingNewFile(scratch)) << "it finished before the signal";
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
