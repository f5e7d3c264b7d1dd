// --help, --version, unknown arguments and output that cannot be written.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"

namespace {

const std::string kXyz = KELVARIN_XYZ;
const std::string kSnapshot = KELVARIN_SNAPSHOT;
const std::string kViewer = KELVARIN_VIEWER;
const std::string kVersion = KELVARIN_VERSION_TEXT;

TEST(CommandLine, EveryProgramAnswersVersionOnOneLine)
{
    child::Scratch scratch;
    struct Case {
        std::string program;
        std::string line;
    };
    const Case cases[] = {
        {kXyz, "kelvarin-xyz (Kelvarin) " + kVersion + "\n"},
        {kSnapshot, "kelvarin-snapshot (Kelvarin) " + kVersion + "\n"},
        // With no display at all: the version needs none.
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + kViewer,
         "kelvarin (Kelvarin) " + kVersion + "\n"},
    };
    for (const Case& c : cases) {
        const child::Outcome run = child::runScript(c.program + " --version", scratch.path());
        EXPECT_EQ(run.exitCode, 0) << c.program << "\n" << run.err;
        EXPECT_EQ(run.out, c.line) << c.program;
        EXPECT_EQ(run.err, "") << c.program;
    }
    EXPECT_TRUE(scratch.entries().empty());
}

TEST(CommandLine, XyzHelpGoesToStdout)
{
    child::Scratch scratch;
    const child::Outcome run = child::runScript(kXyz + " --help", scratch.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: kelvarin-xyz [--help | --version]\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--version  output version information and exit"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, XyzRefusesUnknownArgumentsWithUsageAndCodeTwo)
{
    child::Scratch scratch;
    for (const char* arguments :
         {"--bogus", "-h", "out.xyz", "--help extra", "--version --help", "--"}) {
        const child::Outcome run = child::runScript(kXyz + " " + arguments, scratch.path());
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(run.err.rfind("kelvarin-xyz: unrecognized argument '", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Usage: kelvarin-xyz"), std::string::npos) << arguments;
    }
}

TEST(CommandLine, XyzReportsOutputThatCannotBeWritten)
{
    child::Scratch scratch;
    struct Case {
        const char* what;
        std::string script;
        const char* reason;
    };
    // Writes fail with the signals that would end the tool ignored, as they
    // are under some shells and services; SIGPIPE left alone may still end it.
    const Case cases[] = {
        {"closed stdout", kXyz + " >&-", "Bad file descriptor"},
        {"file size limit", "trap '' XFSZ; ulimit -f 4; " + kXyz + " > table.xyz",
         "File too large"},
        // SIGXFSZ left to the tool: it is reported like the write it stopped.
        {"file size limit, its signal not ignored", "ulimit -f 1; " + kXyz + " > table.xyz",
         "File too large"},
        // A pipe whose reader is gone before the first write.
        {"reader gone", "mkfifo pipe; exec 4<>pipe 5>pipe 4<&-; trap '' PIPE; " + kXyz + " >&5",
         "Broken pipe"},
        {"help into a closed stdout", kXyz + " --help >&-", "Bad file descriptor"},
        {"version into a closed stdout", kXyz + " --version >&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const child::Outcome run = child::runScript(c.script, scratch.path());
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.err;
        EXPECT_EQ(run.err, std::string("kelvarin-xyz: write error: ") + c.reason + "\n") << c.what;
    }
}

TEST(CommandLine, XyzWithNoArgumentsWritesTheTableAndSucceeds)
{
    child::Scratch scratch;
    const child::Outcome run = child::runScript(kXyz + " > table.xyz", scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string table = child::readFile(scratch.path("table.xyz"));
    EXPECT_GT(table.size(), 10000u);
    EXPECT_EQ(table.back(), '\n');
}

}  // namespace
