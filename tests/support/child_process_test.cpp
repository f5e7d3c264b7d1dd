// The kit's child processes: what a program is started with, what its end
// reports, waits that wake on its exit, and ending what it started.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>

#include "tests/support/child_process.h"
#include "tests/support/poll_until.h"

namespace {

using namespace std::chrono_literals;

child::Process bash(const std::string& script, const child::Scratch& folder)
{
    return child::Process({"bash", "-c", script}, child::environmentWith({"KELVARIN_WORD=word"}),
                          folder.path());
}

struct Ending {
    const char* script;
    int exitCode;
    int signal;
};

TEST(ChildProcess, ReportsHowItEndedAndWhatItWrote)
{
    for (const Ending& c :
         {Ending{"echo \"$KELVARIN_WORD $(basename \"$PWD\")\"; echo err >&2", 0, 0},
          Ending{"exit 3", 3, 0}, Ending{"kill -TERM $$", -1, SIGTERM}}) {
        SCOPED_TRACE(c.script);
        child::Scratch folder;
        child::Process process = bash(c.script, folder);
        const child::Outcome outcome = process.wait(poll::kPatience);
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.signal, c.signal);
        if (c.exitCode == 0) {
            const std::string name = folder.path().substr(folder.path().rfind('/') + 1);
            EXPECT_EQ(outcome.out, "word " + name + "\n");
            EXPECT_EQ(outcome.err, "err\n");
        }
    }
}

TEST(ChildProcess, AWaitForAConditionEndsWithTheProcess)
{
    child::Scratch folder;
    child::Process quick = bash("exit 0", folder);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(quick.waitFor([] { return false; }, poll::kPatience));
    EXPECT_LT(std::chrono::steady_clock::now() - start, poll::kPatience / 2);
    EXPECT_TRUE(quick.wait(0ms).ended);

    child::Process writer = bash("echo ready; exec sleep 600", folder);
    EXPECT_TRUE(writer.waitFor([&] { return writer.outSoFar() == "ready\n"; }, poll::kPatience));
    EXPECT_TRUE(writer.running());
}

// A script that starts a program in the background and says its pid.
pid_t leavesBehind(child::Process* process)
{
    if (!process->waitFor([&] { return process->outSoFar().find('\n') != std::string::npos; },
                          poll::kPatience))
        return -1;
    return pid_t(std::stol(process->outSoFar()));
}

bool gone(pid_t pid)
{
    return poll::until([&] { return kill(pid, 0) != 0; }, poll::kPatience);
}

TEST(ChildProcess, EndingItEndsWhatItStarted)
{
    child::Scratch folder;
    child::Process process = bash("sleep 600 & echo $!; wait", folder);
    const pid_t background = leavesBehind(&process);
    ASSERT_GT(background, 0);
    const child::Outcome outcome = process.end(10s);
    EXPECT_TRUE(outcome.ended);
    EXPECT_TRUE(gone(background));
}

// As openbox is before its main loop: it has taken SIGTERM to handle later.
TEST(ChildProcess, OneThatDoesNotTakeSigtermIsKilledAfterTheGrace)
{
    child::Scratch folder;
    child::Process process = bash("trap '' TERM; echo ready; while :; do sleep 1; done", folder);
    ASSERT_TRUE(process.waitFor([&] { return process.outSoFar() == "ready\n"; }, poll::kPatience));
    const child::Outcome outcome = process.end(1s);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.signal, SIGKILL);
}

TEST(ChildProcess, OneLeftInTheTestsGroupEndsAlone)
{
    child::Scratch folder;
    child::writeFile(folder.path("log"), "before\n");
    child::Start start;
    start.argv = {"bash", "-c", "sleep 600 & echo $!; echo said >&2; exec sleep 600"};
    start.environment = child::environmentWith({});
    start.log = folder.path("log");
    start.ownGroup = false;
    child::Process process(start);
    ASSERT_TRUE(process.waitFor(
        [&] { return process.errSoFar().find("said\n") != std::string::npos; }, poll::kPatience));
    const std::string log = child::readFile(folder.path("log"));
    const pid_t background = pid_t(std::stol(log.substr(log.find('\n') + 1)));
    EXPECT_EQ(log.substr(0, 7), "before\n");
    process.end(10s);
    EXPECT_EQ(kill(background, 0), 0) << "ended with it";
    kill(background, SIGKILL);
}

}  // namespace
