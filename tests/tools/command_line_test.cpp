// --help, --version, usage errors and output that cannot be written, for the
// viewer and both tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "tests/support/child_process.h"

namespace {

const std::string kXyz = KELVARIN_XYZ;
const std::string kSnapshot = KELVARIN_SNAPSHOT;
const std::string kViewer = KELVARIN_VIEWER;
const std::string kVersion = KELVARIN_VERSION_TEXT;
// With no display at all: neither help, version nor a usage error needs one.
const std::string kViewerWithoutDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + kViewer;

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
        {kViewerWithoutDisplay, "kelvarin (Kelvarin) " + kVersion + "\n"},
    };
    for (const Case& c : cases) {
        const child::Outcome run = child::runScript(c.program + " --version", scratch.path());
        EXPECT_EQ(run.exitCode, 0) << c.program << "\n" << run.err;
        EXPECT_EQ(run.out, c.line) << c.program;
        EXPECT_EQ(run.err, "") << c.program;
    }
    EXPECT_TRUE(scratch.entries().empty());
}

TEST(CommandLine, HelpGoesToStdoutAndTheFirstOfHelpAndVersionWins)
{
    child::Scratch scratch;
    struct Case {
        std::string program;
        const char* name;
    };
    const Case cases[] = {{kXyz, "kelvarin-xyz"},
                          {kSnapshot, "kelvarin-snapshot"},
                          {kViewerWithoutDisplay, "kelvarin"}};
    for (const Case& c : cases) {
        const std::string usage = std::string("Usage: ") + c.name + " [OPTION]";
        const std::string version = std::string(c.name) + " (Kelvarin) " + kVersion + "\n";
        for (const char* arguments : {" --help", " --help --version", " --he --bogus -V"}) {
            const child::Outcome run = child::runScript(c.program + arguments, scratch.path());
            EXPECT_EQ(run.exitCode, 0) << c.name << arguments << "\n" << run.err;
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << c.name << arguments << "\n" << run.out;
            EXPECT_NE(run.out.find("  output version information and exit\n"), std::string::npos)
                << c.name;
            EXPECT_EQ(run.err, "") << c.name << arguments;
        }
        for (const char* arguments : {" --version --help", " --vers"}) {
            const child::Outcome run = child::runScript(c.program + arguments, scratch.path());
            EXPECT_EQ(run.exitCode, 0) << c.name << arguments;
            EXPECT_EQ(run.out, version) << c.name << arguments;
        }
    }
    EXPECT_TRUE(scratch.entries().empty());
}

// What a program's manual page says of its own environment variables, its
// --help says too.
TEST(CommandLine, HelpNamesTheEnvironmentVariablesOfTheManualPage)
{
    struct Case {
        std::string program;
        const char* page;
    };
    const Case cases[] = {{kSnapshot, "kelvarin-snapshot.1.in"},
                          {kViewerWithoutDisplay, "kelvarin.1.in"}};
    for (const Case& c : cases) {
        const std::string page =
            child::readFile(std::string(KELVARIN_SOURCE_DIR "/packaging/man/") + c.page);
        const size_t start = page.find("\n.SH ENVIRONMENT\n");
        ASSERT_NE(start, std::string::npos) << c.page;
        const size_t end = page.find("\n.SH ", start + 1);
        std::vector<std::string> names;
        for (size_t at = page.find("\n.B KELVARIN_", start); at < end;
             at = page.find("\n.B KELVARIN_", at + 1))
            names.push_back(page.substr(at + 4, page.find('\n', at + 1) - at - 4));
        EXPECT_FALSE(names.empty()) << c.page;
        child::Scratch scratch;
        const child::Outcome help = child::runScript(c.program + " --help", scratch.path());
        for (const std::string& name : names)
            EXPECT_NE(help.out.find(name), std::string::npos) << c.page << ": " << name;
    }
}

TEST(CommandLine, UsageErrorsGoToStderrWithCodeTwoAndWriteNothing)
{
    struct Case {
        std::string program;
        const char* name;
        const char* arguments;
        const char* reason;
    };
    const Case cases[] = {
        {kSnapshot, "kelvarin-snapshot", "-V", "invalid option -- 'V'"},
        {kSnapshot, "kelvarin-snapshot", "out.png -v", "invalid option -- 'v'"},
        {kSnapshot, "kelvarin-snapshot", "-h", "invalid option -- 'h'"},
        {kSnapshot, "kelvarin-snapshot", "out.png --zoom=2", "unrecognized option '--zoom=2'"},
        {kSnapshot, "kelvarin-snapshot", "out.png --molecule",
         "option '--molecule' requires an argument"},
        {kSnapshot, "kelvarin-snapshot", "--molecule=14 out.png",
         "--molecule must be a whole number from 0 to 13, not '14'"},
        {kSnapshot, "kelvarin-snapshot", "--", "no output file given"},
        // Refused before anything is drawn.
        {kSnapshot, "kelvarin-snapshot", "''", "the output file name is empty"},
        {kSnapshot, "kelvarin-snapshot", "out.png --yaw=0x10",
         "--yaw must be a finite decimal number, not '0x10'"},
        {kSnapshot, "kelvarin-snapshot", "out.png --size=+64x+64",
         "--size must be WxH with whole numbers from 1 to 8192, not '+64x+64'"},
        {kSnapshot, "kelvarin-snapshot", "-",
         "cannot write a picture to standard output ('-'); name a file"},
        {kXyz, "kelvarin-xyz", "-h", "invalid option -- 'h'"},
        {kXyz, "kelvarin-xyz", "--bogus", "unrecognized option '--bogus'"},
        {kXyz, "kelvarin-xyz", "--version=1", "option '--version' doesn't allow an argument"},
        {kXyz, "kelvarin-xyz", "out.xyz", "unexpected argument 'out.xyz'"},
        {kViewerWithoutDisplay, "kelvarin", "-x", "invalid option -- 'x'"},
        {kViewerWithoutDisplay, "kelvarin", "file.xyz --bogus", "unrecognized option '--bogus'"},
    };
    for (const Case& c : cases) {
        child::Scratch scratch;
        const child::Outcome run = child::runScript(c.program + " " + c.arguments, scratch.path());
        EXPECT_EQ(run.exitCode, 2) << c.name << " " << c.arguments;
        EXPECT_EQ(run.out, "") << c.name << " " << c.arguments;
        EXPECT_EQ(run.err, std::string(c.name) + ": " + c.reason + "\nTry '" + c.name +
                               " --help' for more information.\n");
        EXPECT_TRUE(scratch.entries().empty()) << c.name << " " << c.arguments;
    }
}

TEST(CommandLine, SnapshotTakesValuesAfterAnEqualsSignAndNamesAfterTwoDashes)
{
    child::Scratch scratch;
    const child::Outcome run =
        child::runScript(kSnapshot + " --molecule=3 --size=20x10 plain.png && " + kSnapshot +
                             " --molecule 3 --size 20x10 -- -V.png",
                         scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"-V.png", "plain.png"}));
    EXPECT_EQ(child::readFile(scratch.path("-V.png")), child::readFile(scratch.path("plain.png")));
}

// The manual pages promise options and operands in any order: also where
// POSIXLY_CORRECT is set, which would have getopt stop at the first operand.
TEST(CommandLine, OptionsMayFollowOperandsUnderPosixlyCorrect)
{
    child::Scratch scratch;
    const child::Outcome snapshot =
        child::runScript("POSIXLY_CORRECT=1 " + kSnapshot + " out.png --size 8x8", scratch.path());
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.err;
    EXPECT_EQ(scratch.entries(), std::vector<std::string>{"out.png"});
    const std::string usage = "Usage: kelvarin [OPTION]";
    const child::Outcome viewer = child::runScript(
        "POSIXLY_CORRECT=1 " + kViewerWithoutDisplay + " file.xyz --help", scratch.path());
    EXPECT_EQ(viewer.exitCode, 0) << viewer.err;
    EXPECT_EQ(viewer.out.rfind(usage, 0), 0u) << viewer.out;
    const child::Outcome xyz =
        child::runScript("POSIXLY_CORRECT=1 " + kXyz + " extra --version", scratch.path());
    EXPECT_EQ(xyz.exitCode, 0) << xyz.err;
    EXPECT_EQ(xyz.out, "kelvarin-xyz (Kelvarin) " + kVersion + "\n");
}

TEST(CommandLine, SnapshotDiagnosticsCarryItsOwnName)
{
    // No EGL vendor library: the offscreen context cannot be made, and the
    // platform layer's reasons print under KELVARIN_DEBUG.
    child::Scratch scratch;
    const child::Outcome run =
        child::runScript("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json KELVARIN_DEBUG=1 " +
                             kSnapshot + " out.png",
                         scratch.path());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Ours all carry the tool's name, none the viewer's; what the GL
    // libraries print is theirs.
    EXPECT_EQ(child::linesOf("kelvarin", run.err), "") << run.err;
    const std::string own = child::linesOf("kelvarin-snapshot", run.err);
    EXPECT_GE(std::count(own.begin(), own.end(), '\n'), 2)
        << "the reason and the tool's own message\n"
        << run.err;
    EXPECT_TRUE(scratch.entries().empty());
}

TEST(CommandLine, ViewerIgnoresWordsThatAreNotOptions)
{
    // Past its command line it goes on to look for a display.
    child::Scratch scratch;
    const child::Outcome run =
        child::runScript(kViewerWithoutDisplay + " molecule.xyz -- -x", scratch.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("kelvarin: no display to open a window on", 0), 0u) << run.err;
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

// As other tools do, and as its manual page says: a reader that goes away
// ends it by SIGPIPE, with no message.
TEST(CommandLine, XyzEndsBySigpipeWhenItsReaderHasGone)
{
    child::Scratch scratch;
    // The reader is gone before the first write: the table would fit in a
    // pipe's buffer, which a slow reader could leave it to fill.
    const child::Outcome run = child::runScript(
        "mkfifo pipe; exec 4<>pipe 5>pipe 4<&-; " + kXyz + " >&5; echo $?", scratch.path());
    EXPECT_EQ(run.out, std::to_string(128 + SIGPIPE) + "\n");
    EXPECT_EQ(run.err, "");
    const std::string page =
        child::readFile(KELVARIN_SOURCE_DIR "/packaging/man/kelvarin-xyz.1.in");
    const size_t status = page.find("\n.SH EXIT STATUS\n");
    ASSERT_NE(status, std::string::npos);
    const std::string section = page.substr(status, page.find("\n.SH ", status + 1) - status);
    EXPECT_NE(section.find("ended by the signal\n.BR SIGPIPE"), std::string::npos) << section;
}

TEST(CommandLine, XyzWithNoArgumentsWritesTheTableAndSucceeds)
{
    child::Scratch scratch;
    const child::Outcome run = child::runScript(
        kXyz + " > table.xyz && " + kXyz + " -- > after-dashes.xyz", scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string table = child::readFile(scratch.path("table.xyz"));
    EXPECT_GT(table.size(), 10000u);
    EXPECT_EQ(table.back(), '\n');
    EXPECT_EQ(child::readFile(scratch.path("after-dashes.xyz")), table);
}

}  // namespace
