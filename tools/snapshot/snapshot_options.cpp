// kelvarin-snapshot's options read and checked.
#include "tools/snapshot/snapshot_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "molecules/molecule_table.h"
#include "platform/entry/command_line.h"
#include "render/display_scale.h"

const char* const kSnapshotHelp =
    "Usage: kelvarin-snapshot [OPTION]... OUT.png\n"
    "Draws one view of Kelvarin offscreen, with the viewer's own code, and saves it\n"
    "as OUT.png.\n"
    "\n"
    "      --molecule=N   built-in molecule 0 to 13 (default 0)\n"
    "      --yaw=DEG      turn about the vertical axis (default 0)\n"
    "      --pitch=DEG    turn about the X axis (default 0)\n"
    "      --distance=D   signed camera distance, -100 to 100 (default 50)\n"
    "      --size=WxH     client area in pixels, 1 to 8192 each (default 525x530\n"
    "                     at scale 1, that times the scale at others)\n"
    "      --scale=S      draw as on a screen at S times 96 dpi, 0.5 to 5 (default\n"
    "                     1): the label's font S times as large\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Numbers are decimal: digits, with '-' in front of a negative one; DEG and D\n"
    "may have a fraction and an exponent (2.5, -1e-3). Nothing else is a number:\n"
    "no '+' in front, no spaces, no hexadecimal, no inf or nan.\n"
    "\n"
    "Environment: KELVARIN_DEBUG=1 (print why the offscreen OpenGL surface or\n"
    "context could not be made), KELVARIN_TIMELINE=1 (print a time stamp for\n"
    "each step of the drawing).\n"
    "Exit status: 0 when the picture is written, 1 when it cannot be drawn or\n"
    "written, 2 for a wrong command line.\n";

namespace {

constexpr int kMaxSide = 8192;
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 5.0;
// The client area the viewer's window starts with, at 96 dpi.
constexpr int kDefaultWidth = 525;
constexpr int kDefaultHeight = 530;

// The one way every number of the command line is written: decimal digits,
// '-' in front of a negative one, and where `whole` is false an optional
// fraction and exponent. strtod and strtol would also take leading blanks, a
// '+', hexadecimal, inf and nan.
bool isDecimal(const char* text, bool whole)
{
    const char* p = text;
    if (*p == '-')
        ++p;
    const auto digits = [&p] {
        const char* start = p;
        while (*p >= '0' && *p <= '9')
            ++p;
        return p - start;
    };
    long count = digits();
    if (!whole && *p == '.') {
        ++p;
        count += digits();
    }
    if (count == 0)
        return false;
    if (!whole && (*p == 'e' || *p == 'E')) {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (digits() == 0)
            return false;
    }
    return *p == '\0';
}

bool parseNumber(const char* text, double* value)
{
    if (!isDecimal(text, false))
        return false;
    *value = std::strtod(text, nullptr);
    // strtod flags underflow too, with the nearest double as its result, which
    // draws like 0; overflow comes back as infinity.
    return std::isfinite(*value);
}

bool parseInteger(const char* text, long* value)
{
    if (!isDecimal(text, true))
        return false;
    errno = 0;
    *value = std::strtol(text, nullptr, 10);
    return errno == 0;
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
    const platform::CommandLine line = platform::readCommandLine(argc, argv,
                                                                 {{"molecule", true},
                                                                  {"yaw", true},
                                                                  {"pitch", true},
                                                                  {"distance", true},
                                                                  {"size", true},
                                                                  {"scale", true}});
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
    bool sized = false;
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
            sized = true;
        } else {
            double number = 0;
            if (!parseNumber(value.c_str(), &number)) {
                *error = "--" + name + " must be a finite decimal number, not '" + value + "'";
                return false;
            }
            if (name == "scale") {
                if (number < kMinScale || number > kMaxScale) {
                    *error = "--scale must be from 0.5 to 5, not '" + value + "'";
                    return false;
                }
                options->scale = number;
            } else if (name == "yaw") {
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
    if (line.operands[0].empty()) {
        *error = "the output file name is empty";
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
    if (!sized) {
        const int dpi = snapshotDpi(*options);
        options->width = scaledToDpi(kDefaultWidth, dpi);
        options->height = scaledToDpi(kDefaultHeight, dpi);
    }
    return true;
}

int snapshotDpi(const SnapshotOptions& options)
{
    return int(std::lround(kBaseDpi * options.scale));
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
