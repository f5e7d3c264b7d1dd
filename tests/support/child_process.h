// A program or a server started by a test the way a user starts it from a
// shell: an environment and a working folder of the test's choosing, its
// output kept in files, waited for through its pidfd, ended with everything
// it started (its process group).
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace child {

// A new folder "kelvarin-<name>-XXXXXX" in the temporary folder (TMPDIR,
// else /tmp), or "" when none could be made; the test removes it with
// everything in it (removeFolder), also when it fails.
std::string newFolder(const std::string& name);
void removeFolder(const std::string& path);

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

// How a program is started.
struct Start {
    std::vector<std::string> argv;         // argv[0] is found on PATH
    std::vector<std::string> environment;  // all it gets, "NAME=value" each
    std::string folder;                    // its working folder; "" keeps the test's
    // A file both its output streams are appended to, for a log the test
    // keeps; "" gives it a file for each of its own.
    std::string log;
    // Sent to it when the test ends, however the test ends: SIGTERM lets a
    // server remove its sockets and locks.
    int onTestEnd = SIGKILL;
    // In a process group of its own, ended with it; false leaves what it
    // starts running when it ends (Wine's desktop and services, which the
    // next program under the same server uses).
    bool ownGroup = true;
};

class Process {
public:
    explicit Process(const Start& start);
    // Starts argv[0] with only `environment`, in `folder`, its output in
    // files of its own.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& folder);
    // Ends it and what it started, if it still runs (end()).
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Sends `signal` to it alone.
    void signal(int signal);
    // Asks it to end with SIGTERM, and does not wait.
    void stop();
    // Waits for it to end, up to `limit`; it runs on when it has not.
    Outcome wait(std::chrono::milliseconds limit);
    // Waits until `ready` holds while it runs, up to `limit`: false when it
    // ended first (wait() tells how) or the limit passed. Its exit wakes the
    // wait at once.
    bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit);
    // Ends it and its process group: SIGTERM, SIGKILL for what is left
    // after `grace`.
    Outcome end(std::chrono::milliseconds grace = std::chrono::seconds(30));
    // What it has written so far, while it runs.
    std::string outSoFar() const;
    std::string errSoFar() const;

private:
    // Returns when it has ended or `limit` has passed, whichever is first.
    void awaitExit(std::chrono::milliseconds limit);

    Scratch logs_;
    std::string outPath_;
    std::string errPath_;
    pid_t pid_ = -1;
    int exits_ = -1;  // its pidfd: readable once it has ended
    bool ownGroup_ = true;
    bool reaped_ = false;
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

// The lines of `output` that `program` printed itself ("program: ..."), each
// with its newline; what a library it loads prints is left out.
std::string linesOf(const std::string& program, const std::string& output);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace child
