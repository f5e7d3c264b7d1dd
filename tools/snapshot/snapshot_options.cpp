// kelvarin-snapshot's options read and checked.
#include "tools/snapshot/snapshot_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "molecules/molecule_table.h"
#include "platform/entry/command_line.h"

const char* const kSnapshotHelp =
    "Usage: kelvarin-snapshot [OPTION]... OUT.png\n"
    "Draws one view of Kelvarin offscreen, with the viewer's own code, and saves it\n"
    "as OUT.png.\n"
    "\n"
    "      --molecule=N   built-in molecule 0 to 13 (default 0)\n"
    "      --yaw=DEG      turn about the vertical axis (default 0)\n"
    "      --pitch=DEG    turn about the X axis (default 0)\n"
    "      --distance=D   signed camera distance, -100 to 100 (default 50)\n"
    "      --size=WxH     client area in pixels, 1 to 8192 each (default 525x530)\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Exit status: 0 when the picture is written, 1 when it cannot be drawn or\n"
    "written, 2 for a wrong command line.\n";

namespace {

constexpr int kMaxSide = 8192;

bool parseNumber(const char* text, double* value)
{
    if (!*text)
        return false;
    char* end = nullptr;
    *value = std::strtod(text, &end);
    // strtod flags underflow too, with the nearest double as its result, which
    // draws like 0; overflow comes back as infinity.
    return *end == '\0' && std::isfinite(*value);
}

bool parseInteger(const char* text, long* value)
{
    if (!*text)
        return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0';
}

bool parseSize(const char* text, int* width, int* height)
{
    const char* cross = std::strchr(text, 'x');
    if (!cross)
        return false;
    const std::string w(text, cross);
    long wide = 0, high = 0;
    if (!parseInteger(w.c_str(), &wide) || !parseInteger(cross + 1, &high))
        return false;
    if (wide < 1 || wide > kMaxSide || high < 1 || high > kMaxSide)
        return false;
    *width = static_cast<int>(wide);
    *height = static_cast<int>(high);
    return true;
}

}  // namespace

bool parseSnapshotOptions(int argc, const char* const* argv, SnapshotOptions* options,
                          std::string* error)
{
    *options = SnapshotOptions();
    const platform::CommandLine line = platform::readCommandLine(
        argc, argv,
        {{"molecule", true}, {"yaw", true}, {"pitch", true}, {"distance", true}, {"size", true}});
    switch (line.request) {
    case platform::CommandRequest::Help:
        options->showHelp = true;
        return true;
    case platform::CommandRequest::Version:
        options->showVersion = true;
        return true;
    case platform::CommandRequest::UsageError:
        *error = line.error;
        return false;
    case platform::CommandRequest::Run:
        break;
    }
    for (const auto& [name, value] : line.options) {
        if (name == "molecule") {
            long index = 0;
            if (!parseInteger(value.c_str(), &index) || index < 0 || index >= kMoleculeCount) {
                *error = "--molecule must be a whole number from 0 to 13, not '" + value + "'";
                return false;
            }
            options->molecule = static_cast<int>(index);
        } else if (name == "size") {
            if (!parseSize(value.c_str(), &options->width, &options->height)) {
                *error =
                    "--size must be WxH with whole numbers from 1 to 8192, not '" + value + "'";
                return false;
            }
        } else {
            double number = 0;
            if (!parseNumber(value.c_str(), &number)) {
                *error = "--" + name + " must be a finite number, not '" + value + "'";
                return false;
            }
            if (name == "yaw") {
                options->yaw = number;
            } else if (name == "pitch") {
                options->pitch = number;
            } else {
                if (number < -100.0 || number > 100.0) {
                    *error = "--distance must be from -100 to 100, not '" + value + "'";
                    return false;
                }
                options->distance = number;
            }
        }
    }
    if (line.operands.empty()) {
        *error = "no output file given";
        return false;
    }
    if (line.operands.size() > 1) {
        *error = "more than one output file given: '" + line.operands[1] + "'";
        return false;
    }
    // "-" names standard output elsewhere; a file of that name is "./-".
    if (line.operands[0] == "-") {
        *error = "cannot write a picture to standard output ('-'); name a file";
        return false;
    }
    options->outputPath = line.operands[0];
    return true;
}

double wrapDegrees(double degrees)
{
    // fmod is exact, so the remainder is the turn the angle stands for.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    // A tiny negative remainder rounds up to 360 when shifted: the same turn as 0.
    return wrapped < 360.0 ? wrapped : 0.0;
}
