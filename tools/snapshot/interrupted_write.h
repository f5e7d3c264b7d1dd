// A new file being written that must not outlive the program: SIGINT, SIGTERM
// and SIGHUP remove it before they end the program as they would have.
#pragma once

#include <string>

class InterruptedWriteGuard {
public:
    // Catches the three signals, but for those the caller has ignored.
    InterruptedWriteGuard();
    // Puts the earlier handlers back.
    ~InterruptedWriteGuard();
    InterruptedWriteGuard(const InterruptedWriteGuard&) = delete;
    InterruptedWriteGuard& operator=(const InterruptedWriteGuard&) = delete;

    // Makes a new file from a mkstemp template, removed on a signal from the
    // moment it exists. Returns its descriptor, or -1 with errno set.
    int create(std::string* path);
    // Renames the file onto `target`, or removes it when `keep` is false; in
    // both cases a signal finds nothing left to remove. False with errno set
    // when the rename fails (the file is then removed).
    bool finish(const std::string& target, bool keep);

private:
    std::string path_;
};
