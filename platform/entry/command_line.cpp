// The Linux programs' command line read with getopt_long, and their usage errors.
#include "platform/entry/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// getopt_long returns an option's val; above every character, so that an
// unknown short option's character cannot be mistaken for one.
constexpr int kFirstValue = 256;

// With opterr off getopt_long reports an unknown long word and an ambiguous
// one alike; they differ in how many names the word's stem begins.
std::string unknownWordError(const std::string& word, const std::vector<CommandOption>& known)
{
    const std::string stem = word.substr(2, word.find('=') - 2);
    int matches = 0;
    for (const CommandOption& option : known) {
        if (std::strncmp(option.name, stem.c_str(), stem.size()) == 0)
            ++matches;
    }
    return matches > 1 ? "option '" + word + "' is ambiguous"
                       : "unrecognized option '" + word + "'";
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv,
                            const std::vector<CommandOption>& options)
{
    std::vector<CommandOption> known = {{"help", false}, {"version", false}};
    known.insert(known.end(), options.begin(), options.end());
    std::vector<option> table;
    for (size_t i = 0; i < known.size(); ++i)
        table.push_back({known[i].name, known[i].takesValue ? required_argument : no_argument,
                         nullptr, kFirstValue + int(i)});
    table.push_back({nullptr, 0, nullptr, 0});

    // getopt_long takes the words as an array it may change; the words
    // themselves stay as they are.
    std::vector<char*> words;
    for (int i = 0; i < argc; ++i)
        words.push_back(const_cast<char*>(argv[i]));
    words.push_back(nullptr);

    CommandLine line;
    // 0 starts glibc's reading afresh, also after an earlier command line.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The leading '-' hands each operand back in its place, as found 1,
        // whatever POSIXLY_CORRECT says: it would end the options at the
        // first operand. The ':' tells a missing value from an unknown option.
        const int found = getopt_long(argc, words.data(), "-:", table.data(), nullptr);
        if (found == -1)
            break;
        if (found == 1) {
            line.operands.push_back(optarg);
            continue;
        }
        if (found >= kFirstValue) {
            const CommandOption& option = known[found - kFirstValue];
            if (found == kFirstValue || found == kFirstValue + 1) {
                line.request =
                    found == kFirstValue ? CommandRequest::Help : CommandRequest::Version;
                return line;
            }
            line.options.emplace_back(option.name, optarg ? optarg : "");
            continue;
        }
        line.request = CommandRequest::UsageError;
        if (found == ':')
            line.error = std::string("option '--") + known[optopt - kFirstValue].name +
                         "' requires an argument";
        else if (optopt >= kFirstValue)
            line.error = std::string("option '--") + known[optopt - kFirstValue].name +
                         "' doesn't allow an argument";
        else if (optopt != 0)
            line.error = std::string("invalid option -- '") + char(optopt) + "'";
        else
            line.error = unknownWordError(words[optind - 1], known);
        return line;
    }
    // The words after "--".
    for (int i = optind; i < argc; ++i)
        line.operands.push_back(words[i]);
    return line;
}

int reportUsageError(const char* program, const std::string& error)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, error.c_str(),
                 program);
    return 2;
}

int printCommandText(const char* program, const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(errno));
    return 1;
}

}  // namespace platform
