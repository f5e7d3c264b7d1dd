// Waiting for a condition, never for a fixed time: the condition is checked
// again every few milliseconds until it holds or the limit has passed, which
// only a loaded machine's slowness or a real fault reaches.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace poll {

inline bool until(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                  std::chrono::milliseconds every = std::chrono::milliseconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(every);
    }
}

}  // namespace poll
