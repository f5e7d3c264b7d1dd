// A new file being written that must not outlive the program. Where the
// filesystem allows it has no name until it is complete (O_TMPFILE), so that
// nothing, not even SIGKILL or a crash, can leave it behind. Elsewhere it has
// a hidden name from the start, and every signal that would end the program
// removes it first.
#pragma once

#include <string>

class InterruptedWriteGuard {
public:
    InterruptedWriteGuard() = default;
    // Removes a file not yet finished and puts back the earlier handlers.
    ~InterruptedWriteGuard();
    InterruptedWriteGuard(const InterruptedWriteGuard&) = delete;
    InterruptedWriteGuard& operator=(const InterruptedWriteGuard&) = delete;

    // Makes the new file in the open folder `folder`, mode 0600. Returns its
    // descriptor, or -1 with errno set.
    int create(int folder);
    // The same, always with a name and the signals caught: the way taken
    // where the filesystem makes no unnamed file.
    int createNamed(int folder);
    // The hidden name it has, or "" while it has none.
    const std::string& name() const { return name_; }
    // Puts the file at `target` in the folder, replacing what is there, or
    // removes it when `keep` is false; in both cases a signal finds nothing
    // left to remove. False with errno set when that fails (the new file is
    // then removed).
    bool finish(const std::string& target, bool keep);

private:
    void catchSignals();
    void releaseSignals();

    int folder_ = -1;
    int fd_ = -1;
    bool unnamed_ = false;
    bool catching_ = false;
    std::string name_;
};
