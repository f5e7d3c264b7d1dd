// The command line of the Linux programs (the viewer and both tools), read
// the GNU way by getopt_long: --name, --name=value or --name value, unique
// abbreviations of a name, options and operands in any order (whatever
// POSIXLY_CORRECT says), "--" ending the options, and every other word that
// begins with '-' taken as an option, so a mistyped one is an error rather
// than a file name. --help and --version are known to every program.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct CommandOption {
    const char* name;  // without the leading "--"
    bool takesValue;
};

enum class CommandRequest { Run, Help, Version, UsageError };

struct CommandLine {
    // The first of --help and --version wins and ends the reading, as the
    // words after it are not looked at; a usage error before it wins over it.
    CommandRequest request = CommandRequest::Run;
    std::vector<std::pair<std::string, std::string>> options;  // name, value; as given
    std::vector<std::string> operands;                         // in order
    std::string error;  // with UsageError: what is wrong, without the program's name
};

CommandLine readCommandLine(int argc, const char* const* argv,
                            const std::vector<CommandOption>& options);

// "PROGRAM: ERROR" and the pointer to --help on stderr; gives the exit code 2.
int reportUsageError(const char* program, const std::string& error);

// Help or version text on stdout; 0, or 1 after "PROGRAM: write error: ..."
// on stderr when it did not reach its file.
int printCommandText(const char* program, const std::string& text);

}  // namespace platform
