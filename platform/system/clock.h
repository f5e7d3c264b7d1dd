// The source of timeGetTime, replaceable so tests can set the clock.
#pragma once

#include "platform/api/win32_types.h"

namespace platform {

using ClockSource = DWORD (*)();
// Null restores the system's monotonic millisecond clock.
void setClockSource(ClockSource source);

}  // namespace platform
