// The molecule table generator's command line: --help, the options it takes,
// and usage errors that stop it before it builds or writes anything. Every
// run is given a folder of its own to write into (--out), so that one which
// wrongly goes ahead writes there and not over the committed files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

// Runs the generator script as a child process, once for each argument list, and judges it by its
// exit code, its two output streams and the names left in its output folder. Every test goes
// through generate(), which makes a fresh scratch folder, waits for the child and lists "out"
// before the scratch folder goes away. The tests therefore work on copies and share nothing
// between runs. They check that a run ended by itself before they read its exit code.
struct Generated {
    child::Outcome outcome;
    std::vector<std::string> written;
};

// A run that builds more than the few small entries asked for takes minutes:
// it is ended and counts as having gone ahead.
Generated generate(const std::vector<std::string>& arguments)
{
    child::Scratch scratch;
    // The folder must exist before the run, since the generator refuses an --out that is not a
    // folder.
    std::filesystem::create_directory(scratch.path("out"));
    std::vector<std::string> argv = {"/usr/bin/python3", KELVARIN_GENERATOR, "--out",
                                     scratch.path("out")};
    // The caller's words come last, so a case can give its own --out, and that later value is the
    // one the generator acts on. The child runs in the scratch folder, so a relative name such as
    // no-such-folder is looked up there.
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    child::Process generator(argv, child::environmentWith({}), scratch.path());
    Generated run;
    run.outcome = generator.wait(std::chrono::seconds(120));
    if (!run.outcome.ended)
        run.outcome = generator.end();
    // Listed only once the child is finished, so nothing can still be adding files.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path("out")))
        run.written.push_back(entry.path().filename().string());
    return run;
}

std::string joined(const std::vector<std::string>& arguments)
{
    std::string out;
    for (const std::string& argument : arguments)
        out += " " + argument;
    return out;
}

TEST(GeneratorCommandLine, HelpPrintsUsageAndWritesNothing)
{
    // In the third list --help comes before --bogus: help is printed and the run succeeds,
    // although --bogus alone is a usage error.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--jobs=2", "--help", "--bogus"}}) {
        const Generated run = generate(arguments);
        // A run stopped at the time limit has no exit code of its own to compare, so the test
        // stops here.
        ASSERT_TRUE(run.outcome.ended) << joined(arguments);
        EXPECT_EQ(run.outcome.exitCode, 0) << joined(arguments) << "\n" << run.outcome.err;
        EXPECT_EQ(run.outcome.out.rfind("usage: make_molecule_table.py", 0), 0u)
            << joined(arguments) << "\n"
            << run.outcome.out;
        for (const char* option : {"--out DIR", "--jobs N", "--entry K", "4 Hyaluronic Acid"})
            EXPECT_NE(run.outcome.out.find(option), std::string::npos) << option;
        EXPECT_EQ(run.outcome.err, "") << joined(arguments);
        EXPECT_TRUE(run.written.empty()) << joined(arguments);
    }
}

TEST(GeneratorCommandLine, UsageErrorsExitWithTwoAndWriteNothing)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // The values lie just outside what is taken: 14 follows the last entry, 13, and 0 processes is
    // one too few. "-1" as a separate word must reach the range check as the value of --entry, not
    // be taken for an option.
    const Case cases[] = {
        {{"--bogus"}, "unrecognized arguments: --bogus"},
        {{"table"}, "unrecognized arguments: table"},
        {{"--entry=14"}, "the entries are 0 to 13: '14'"},
        {{"--entry", "-1"}, "the entries are 0 to 13: '-1'"},
        {{"--entry=3x"}, "the entries are 0 to 13: '3x'"},
        {{"--jobs=0"}, "the number of processes is a whole number from 1: '0'"},
        {{"--jobs", "four"}, "the number of processes is a whole number from 1: 'four'"},
        {{"--jobs"}, "argument --jobs: expected one argument"},
        {{"--out=no-such-folder"}, "--out: 'no-such-folder' is not a folder"},
    };
    for (const Case& c : cases) {
        const Generated run = generate(c.arguments);
        ASSERT_TRUE(run.outcome.ended) << joined(c.arguments);
        EXPECT_EQ(run.outcome.exitCode, 2) << joined(c.arguments);
        EXPECT_EQ(run.outcome.out, "") << joined(c.arguments);
        // The usage text comes first and the reason after it, hence a prefix test here and a
        // search below.
        EXPECT_EQ(run.outcome.err.rfind("usage: make_molecule_table.py", 0), 0u)
            << joined(c.arguments) << "\n"
            << run.outcome.err;
        EXPECT_NE(run.outcome.err.find(c.reason), std::string::npos) << joined(c.arguments) << "\n"
                                                                     << run.outcome.err;
        EXPECT_TRUE(run.written.empty()) << joined(c.arguments);
    }
}

TEST(GeneratorCommandLine, EntriesAreBuiltAloneInEitherSpellingAndNothingIsWritten)
{
    // Urea and water are given outright: building them takes no time.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--entry=3", "--jobs=1"},
          {"--entry", "2", "--entry=3", "--jobs", "2"}}) {
        const Generated run = generate(arguments);
        ASSERT_TRUE(run.outcome.ended) << joined(arguments);
        EXPECT_EQ(run.outcome.exitCode, 0) << joined(arguments) << "\n" << run.outcome.err;
        EXPECT_NE(run.outcome.out.find("\n 3 Water "), std::string::npos) << run.outcome.out;
        const bool urea = run.outcome.out.find("\n 2 Urea ") != std::string::npos;
        // The first list has two words and asks for entry 3 alone. The second has five and asks
        // for 2 and 3, so a repeated --entry adds to the choice and does not replace it.
        EXPECT_EQ(urea, arguments.size() > 2) << run.outcome.out;
        EXPECT_EQ(run.outcome.out.find("Hyaluronic"), std::string::npos) << run.outcome.out;
        EXPECT_TRUE(run.written.empty()) << joined(arguments);
    }
}

}  // namespace
