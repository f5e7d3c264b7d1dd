#include "tools/snapshot/snapshot_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "molecules/molecule_table.h"

const char* const kSnapshotUsage =
    "usage: kelvarin-snapshot OUT.png [--molecule N] [--yaw DEG] [--pitch DEG] "
    "[--distance D] [--size WxH]\n"
    "  --molecule N   built-in molecule 0 to 13 (default 0)\n"
    "  --yaw DEG      turn about the vertical axis (default 0)\n"
    "  --pitch DEG    turn about the X axis (default 0)\n"
    "  --distance D   signed camera distance, -100 to 100 (default 50)\n"
    "  --size WxH     client area in pixels, 1 to 8192 each (default 525x530)\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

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
    bool haveOutput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options->showHelp = true;
            return true;
        }
        if (argument == "--version") {
            options->showVersion = true;
            return true;
        }
        if (argument.rfind("--", 0) != 0) {
            if (haveOutput) {
                *error = "more than one output file given: '" + argument + "'";
                return false;
            }
            options->outputPath = argument;
            haveOutput = true;
            continue;
        }
        if (argument != "--molecule" && argument != "--yaw" && argument != "--pitch" &&
            argument != "--distance" && argument != "--size") {
            *error = "unknown option '" + argument + "'";
            return false;
        }
        if (i + 1 >= argc) {
            *error = "option " + argument + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        if (argument == "--molecule") {
            long index = 0;
            if (!parseInteger(value, &index) || index < 0 || index >= kMoleculeCount) {
                *error = std::string("--molecule must be a whole number from 0 to 13, not '") +
                         value + "'";
                return false;
            }
            options->molecule = static_cast<int>(index);
        } else if (argument == "--size") {
            if (!parseSize(value, &options->width, &options->height)) {
                *error = std::string("--size must be WxH with whole numbers from 1 to 8192, not '") +
                         value + "'";
                return false;
            }
        } else {
            double number = 0;
            if (!parseNumber(value, &number)) {
                *error = argument + " must be a finite number, not '" + value + "'";
                return false;
            }
            if (argument == "--yaw") {
                options->yaw = number;
            } else if (argument == "--pitch") {
                options->pitch = number;
            } else {
                if (number < -100.0 || number > 100.0) {
                    *error = std::string("--distance must be from -100 to 100, not '") + value +
                             "'";
                    return false;
                }
                options->distance = number;
            }
        }
    }
    if (!haveOutput) {
        *error = "no output file given";
        return false;
    }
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
