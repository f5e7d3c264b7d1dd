// The command line of kelvarin-snapshot.
#pragma once

#include <string>

struct SnapshotOptions {
    std::string outputPath;
    int molecule = 0;
    double yaw = 0.0;
    double pitch = 0.0;
    double distance = 50.0;
    int width = 525;  // device pixels: 525 x 530 at 96 dpi unless --size says
    int height = 530;
    double scale = 1.0;        // the screen's dots per inch over 96
    bool showHelp = false;     // --help: print the usage and draw nothing
    bool showVersion = false;  // --version: print the version and draw nothing
};

// Fills options from argv; on a bad command line returns false with the reason
// in error. The first of --help and --version asks for no picture.
bool parseSnapshotOptions(int argc, const char* const* argv, SnapshotOptions* options,
                          std::string* error);

// The dots per inch the picture is drawn at.
int snapshotDpi(const SnapshotOptions& options);

// The same turn as `degrees`, within 0 to 360 like the viewer keeps its
// angles: GL turns by a float, which has no usable value for huge angles.
double wrapDegrees(double degrees);

extern const char* const kSnapshotHelp;
