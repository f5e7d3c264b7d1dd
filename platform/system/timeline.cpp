// The start-up timeline printed on stderr when KELVARIN_TIMELINE asks.
#include "platform/system/timeline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

bool asked()
{
    const char* value = std::getenv("KELVARIN_TIMELINE");
    return value && *value && std::strcmp(value, "0") != 0;
}

// Read once: the stamps are to cost nothing when nobody asked.
bool& open()
{
    static bool isOpen = asked();
    return isOpen;
}

}  // namespace

void markTimeline(const char* step)
{
    if (!open())
        return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "kelvarin-timeline %lld %s\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, step);
}

void closeTimeline()
{
    open() = false;
}

}  // namespace platform
