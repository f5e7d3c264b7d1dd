// The programs' command line, read the GNU way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/entry/command_line.h"

namespace {

using platform::CommandRequest;
using Options = std::vector<std::pair<std::string, std::string>>;
using Words = std::vector<std::string>;

// Parses words as if a program had been started with them, "program" standing in argv[0]. The
// table gives molecule and size a value and smooth none; help and version are not in it, yet the
// tests below expect them to be understood.
platform::CommandLine read(const Words& words)
{
    // Holds pointers into the strings of words, which outlive the call to the parser.
    std::vector<const char*> argv = {"program"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return platform::readCommandLine(int(argv.size()), argv.data(),
                                     {{"molecule", true}, {"size", true}, {"smooth", false}});
}

TEST(CommandLine, ReadsOptionsAndOperandsInEitherOrder)
{
    struct Case {
        Words words;
        Options options;
        Words operands;
    };
    // Options come back in the order given, under their full names. An option without a value has
    // an empty one, so "--molecule=" and "--smooth" both end in "". An option that needs a value
    // takes the next word even if it is "--smooth".
    const Case cases[] = {
        {{}, {}, {}},
        {{"out.png"}, {}, {"out.png"}},
        {{"--molecule", "3", "a", "--size=2x2", "b"},
         {{"molecule", "3"}, {"size", "2x2"}},
         {"a", "b"}},
        {{"--molecule=", "--smooth"}, {{"molecule", ""}, {"smooth", ""}}, {}},
        // A value is the next word whatever it looks like.
        {{"--molecule", "-1", "--size", "--smooth"},
         {{"molecule", "-1"}, {"size", "--smooth"}},
         {}},
        // A unique beginning of a name stands for the name.
        {{"--mol=4", "--sm"}, {{"molecule", "4"}, {"smooth", ""}}, {}},
        // "--" ends the options; "-" alone is a word, not an option.
        {{"--smooth", "--", "-V", "--size"}, {{"smooth", ""}}, {"-V", "--size"}},
        {{"-"}, {}, {"-"}},
    };
    for (const Case& c : cases) {
        const platform::CommandLine line = read(c.words);
        // On failure the parser's own message is printed, which says why the words were refused.
        EXPECT_EQ(line.request, CommandRequest::Run) << line.error;
        EXPECT_EQ(line.options, c.options);
        EXPECT_EQ(line.operands, c.operands);
        EXPECT_EQ(line.error, "");
    }
}

// POSIXLY_CORRECT asks getopt to end the options at the first operand; the
// manual pages promise any order, and the programs keep to it.
TEST(CommandLine, OperandsAndOptionsMixWhateverPosixlyCorrectSays)
{
    const char* before = std::getenv("POSIXLY_CORRECT");
    // Copied, because setenv below may change or free the text that getenv pointed to. After that,
    // before only tells whether the variable was set at all.
    const std::string earlier = before ? before : "";
    // The empty value is tried too, since a variable that is set but empty still counts as set.
    for (const char* value : {"1", ""}) {
        SCOPED_TRACE(std::string("POSIXLY_CORRECT=") + value);
        setenv("POSIXLY_CORRECT", value, 1);
        const platform::CommandLine mixed = read({"a", "--size", "8x8", "b", "--smooth"});
        EXPECT_EQ(mixed.request, CommandRequest::Run) << mixed.error;
        EXPECT_EQ(mixed.options, (Options{{"size", "8x8"}, {"smooth", ""}}));
        EXPECT_EQ(mixed.operands, (Words{"a", "b"}));
        // A parser that stopped at the first operand would return Run here and hand "--help" on as
        // a word.
        EXPECT_EQ(read({"file.xyz", "--help"}).request, CommandRequest::Help);
        EXPECT_EQ(read({"file.xyz", "--bogus"}).request, CommandRequest::UsageError);
        // The "--" still ends the options when an operand precedes it; it is dropped itself, and
        // the words on both sides keep their order.
        const platform::CommandLine dashes = read({"a", "--", "--help", "b"});
        EXPECT_EQ(dashes.request, CommandRequest::Run);
        EXPECT_EQ(dashes.operands, (Words{"a", "--help", "b"}));
    }
    // The environment belongs to the whole process, so tests run later would see the change. Unset
    // and empty are different states, hence the two branches.
    if (before)
        setenv("POSIXLY_CORRECT", earlier.c_str(), 1);
    else
        unsetenv("POSIXLY_CORRECT");
}

TEST(CommandLine, FirstOfHelpAndVersionWinsOverWhatFollows)
{
    struct Case {
        Words words;
        CommandRequest request;
    };
    // Reading stops at the first help or version, so the "--bogus" and "-V" after "--version"
    // raise no error. In the row with "--he", 99 is taken as molecule's value before the shortened
    // name is read as help.
    const Case cases[] = {
        {{"--help"}, CommandRequest::Help},
        {{"--version"}, CommandRequest::Version},
        {{"--help", "--version"}, CommandRequest::Help},
        {{"--version", "--help"}, CommandRequest::Version},
        {{"out.png", "--version", "--bogus", "-V"}, CommandRequest::Version},
        {{"--molecule", "99", "--he"}, CommandRequest::Help},
        {{"--vers", "--help"}, CommandRequest::Version},
        // A usage error before them comes first.
        {{"--bogus", "--help"}, CommandRequest::UsageError},
        // After "--" they are words.
        {{"--", "--help"}, CommandRequest::Run},
    };
    // Each row needs at least one word, because front() and back() of an empty vector are
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.words).request, c.request) << c.words.front() << " " << c.words.back();
}

TEST(CommandLine, EveryUnknownDashWordIsAUsageError)
{
    struct Case {
        Words words;
        const char* error;
    };
    // The message quotes what was at fault: only the first bad letter of "-xyz", the whole word
    // for an unknown "--zoom=2", but just the name when "--smooth=yes" gives a value to an option
    // that takes none. "--s" begins both size and smooth, so it is ambiguous.
    const Case cases[] = {
        {{"-V"}, "invalid option -- 'V'"},
        {{"out.png", "-v"}, "invalid option -- 'v'"},
        {{"-h"}, "invalid option -- 'h'"},
        {{"-xyz"}, "invalid option -- 'x'"},
        {{"--zoom"}, "unrecognized option '--zoom'"},
        {{"--zoom=2", "out.png"}, "unrecognized option '--zoom=2'"},
        {{"--s"}, "option '--s' is ambiguous"},
        {{"--molecule"}, "option '--molecule' requires an argument"},
        {{"--smooth=yes"}, "option '--smooth' doesn't allow an argument"},
        {{"--version=2"}, "option '--version' doesn't allow an argument"},
    };
    for (const Case& c : cases) {
        const platform::CommandLine line = read(c.words);
        EXPECT_EQ(line.request, CommandRequest::UsageError) << c.error;
        // The text carries no program name; reportUsageError puts that in front.
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, UsageErrorPointsToHelpUnderTheProgramsName)
{
    // Capture has to start before the call and end with GetCapturedStderr, which also gives
    // standard error back to the tests that follow.
    testing::internal::CaptureStderr();
    const int code = platform::reportUsageError("kelvarin-xyz", "invalid option -- 'V'");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kelvarin-xyz: invalid option -- 'V'\n"
              "Try 'kelvarin-xyz --help' for more information.\n");
    // The value returned is the exit status for wrong usage, 2.
    EXPECT_EQ(code, 2);
}

}  // namespace
