// A program run the way a user runs it from a shell, with an environment of
// the test's choosing, its output kept in files of a private folder.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace child {

// A folder of the test's own, removed with everything in it at the end.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string path(const std::string& name = "") const;
    // Names in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string folder_;
};

struct Outcome {
    bool ended = false;  // false: still running when the wait gave up
    int exitCode = -1;   // when it exited
    int signal = 0;      // when a signal ended it
    std::string out;
    std::string err;
};

class Process {
public:
    // Starts argv[0] (found on PATH) with only `environment` ("NAME=value"
    // each), in `folder`; stdout and stderr go to files of its own elsewhere.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& folder);
    // Ends it if it still runs.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Ends it with SIGTERM.
    void stop();
    // Waits for it to end, up to `limit`.
    Outcome wait(std::chrono::milliseconds limit);
    // What it has written on stderr so far, while it runs.
    std::string errSoFar() const;

private:
    void record(int status);

    Scratch logs_;
    pid_t pid_ = -1;
    Outcome outcome_;
};

// Runs a bash script with the test's own environment plus `extra`, in
// `folder`, and waits for it to end.
Outcome runScript(const std::string& script, const std::string& folder,
                  const std::vector<std::string>& extra = {});

// The test's own environment with `changes` ("NAME=value") in place and the
// variables named in `removed` left out.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes,
                                         const std::vector<std::string>& removed = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace child
