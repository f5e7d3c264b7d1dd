// A running mean, in whole milliseconds, of the time between motion steps.
#pragma once

#include <cstdint>

struct FrameTimer {
    int32_t averageInterval;
    uint32_t lastTime;
    int32_t sampleCount;
    int started;
    int settled;
};

extern FrameTimer frameTimer;

// Returns 1 when the caller may move by a step scaled from averageInterval,
// 0 when this tick only recorded the start time.
int frameTimerTick();
// Starts a new measurement, so the pause before the next tick is not measured.
void frameTimerRestart();
