// An X display number that no server on this machine holds, for tests of a
// display that is named but not there.
#pragma once

#include <string>
#include <unistd.h>

inline std::string unusedXDisplay()
{
    for (int n = 129;; ++n) {
        const std::string number = std::to_string(n);
        if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 &&
            access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0)
            return ":" + number;
    }
}
