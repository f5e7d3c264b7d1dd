// The frame timer's running mean and its restart.
#include "view/frame_timer.h"

#include <cstdint>
#include <limits>

#include "platform/win32.h"

FrameTimer frameTimer = {32, 0, 0, 0, 0};

int frameTimerTick()
{
    const uint32_t now = timeGetTime();
    if (frameTimer.settled)
        return 1;
    if (!frameTimer.started) {
        frameTimer.lastTime = now;
        frameTimer.started = 1;
        return 0;
    }

    const int32_t old = frameTimer.averageInterval;
    // The unsigned difference absorbs a wrap of the clock. The mean is taken
    // in 64 bits, so it stays exact where 32-bit sums would overflow; it then
    // saturates, as does the sample count.
    const uint32_t elapsed = now - frameTimer.lastTime;
    const int64_t samples = frameTimer.sampleCount;
    const int64_t numerator = samples * old + elapsed;
    const int64_t mean = numerator / (samples + 1);
    const int64_t maxValue = std::numeric_limits<int32_t>::max();

    frameTimer.averageInterval = static_cast<int32_t>(mean < maxValue ? mean : maxValue);
    frameTimer.lastTime = now;
    frameTimer.sampleCount = static_cast<int32_t>(samples + 1 < maxValue ? samples + 1 : maxValue);
    // A mean of 0 would freeze every step at 0 for the rest of the run.
    frameTimer.settled =
        (frameTimer.averageInterval == old && frameTimer.averageInterval != 0) ? 1 : 0;
    return 1;
}

void frameTimerRestart()
{
    frameTimer.started = 0;
}
