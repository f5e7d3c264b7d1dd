// The command line of kelvarin-snapshot.
#pragma once

#include <string>

struct SnapshotOptions {
    std::string outputPath;
    int molecule = 0;
    double yaw = 0.0;
    double pitch = 0.0;
    double distance = 50.0;
    int width = 525;
    int height = 530;
    bool showHelp = false;  // --help: print the usage and draw nothing
};

// Fills options from argv; on a bad command line returns false with the reason in error.
bool parseSnapshotOptions(int argc, const char* const* argv, SnapshotOptions* options,
                          std::string* error);

extern const char* const kSnapshotUsage;
