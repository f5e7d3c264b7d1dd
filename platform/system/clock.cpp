// timeGetTime over a replaceable clock source.
#include "platform/system/clock.h"

#include <chrono>

#include "platform/win32.h"

namespace {

// Answers timeGetTime through one replaceable function pointer, by default a steady clock that
// changes to the wall time do not move.
DWORD systemMilliseconds()
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(static_cast<uint64_t>(ms));  // wraps like timeGetTime
}

platform::ClockSource clockSource = systemMilliseconds;

}  // namespace

void platform::setClockSource(ClockSource source)
{
    // Null is replaced here, so timeGetTime can call the pointer unchecked.
    clockSource = source ? source : systemMilliseconds;
}

DWORD timeGetTime(void)
{
    return clockSource();
}
