// Waiting for a condition, never for a fixed time: the condition is checked
// again every few milliseconds until it holds or the limit has passed, which
// only a loaded machine's slowness or a real fault reaches.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace poll {

// How long a condition may take to come true on a loaded machine (a display
// server starting, a window mapped, a frame presented): only a fault reaches it.
inline constexpr std::chrono::seconds kPatience{120};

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
