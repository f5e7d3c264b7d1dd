#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fake_clock.h"
#include "view/frame_timer.h"

namespace {

// One event on the timer and what must hold right after it.
struct Event {
    enum Kind { Tick, Restart } kind;
    DWORD clock;  // the reading a tick sees
    int result;   // what the tick returns; ignored for a restart
    int32_t average;
    int32_t samples;
    int settled;
};

struct Sequence {
    std::string name;
    FrameTimer start;
    std::vector<Event> events;
};

constexpr FrameTimer kProgramStart = {32, 0, 0, 0, 0};

Event tick(DWORD clock, int result, int32_t average, int32_t samples, int settled)
{
    return {Event::Tick, clock, result, average, samples, settled};
}

Event restart(int32_t average, int32_t samples, int settled)
{
    return {Event::Restart, 0, 0, average, samples, settled};
}

// Two ticks per pass in the same millisecond, passes 16 ms apart.
Sequence twoTicksPerPass()
{
    Sequence s{"two ticks per pass settle at 5", kProgramStart, {}};
    const int32_t means[] = {0, 8, 5, 7, 5, 6, 5, 6, 5, 6, 5};
    s.events.push_back(tick(1000, 0, 32, 0, 0));
    int samples = 0;
    for (int32_t mean : means) {
        ++samples;
        DWORD now = 1000 + 16 * (samples / 2);
        s.events.push_back(tick(now, 1, mean, samples, 0));
    }
    s.events.push_back(tick(1000 + 16 * 6, 1, 5, 12, 1));  // the twelfth measurement
    return s;
}

std::vector<Sequence> sequences()
{
    return {
        {"first interval becomes the mean, then settles",
         kProgramStart,
         {tick(100, 0, 32, 0, 0), tick(116, 1, 16, 1, 0), tick(133, 1, 16, 2, 1),
          tick(500, 1, 16, 2, 1)}},
        {"32 ms at once settles", kProgramStart, {tick(100, 0, 32, 0, 0), tick(132, 1, 32, 1, 1)}},
        {"15 ms lowers the mean", {16, 1000, 1, 1, 0}, {tick(1015, 1, 15, 2, 0)}},
        {"18 ms raises the mean by one", {16, 1000, 1, 1, 0}, {tick(1018, 1, 17, 2, 0)}},
        {"16 ms settles", {16, 1000, 1, 1, 0}, {tick(1016, 1, 16, 2, 1)}},
        {"17 ms settles", {16, 1000, 1, 1, 0}, {tick(1017, 1, 16, 2, 1)}},
        {"clock wrap counts the true interval",
         {32, 0xFFFFFFFAu, 0, 1, 0},
         {tick(10, 1, 16, 1, 0)}},
        // A mean of 0 must not settle, or nothing would move again.
        {"three ticks in one millisecond leave the mean free",
         kProgramStart,
         {tick(200, 0, 32, 0, 0), tick(200, 1, 0, 1, 0), tick(200, 1, 0, 2, 0),
          tick(216, 1, 5, 3, 0)}},
        twoTicksPerPass(),
        {"restart while measuring: the pause is never measured",
         {20, 300, 3, 1, 0},
         {restart(20, 3, 0), tick(5000, 0, 20, 3, 0), tick(5020, 1, 20, 4, 1)}},
        {"restart on a settled timer has no visible effect",
         {16, 300, 2, 1, 1},
         {restart(16, 2, 1), tick(9000, 1, 16, 2, 1)}},
    };
}

TEST(FrameTimer, WorkedSequences)
{
    for (const Sequence& s : sequences()) {
        SCOPED_TRACE(s.name);
        frameTimer = s.start;
        FakeClock clock;
        for (size_t i = 0; i < s.events.size(); ++i) {
            SCOPED_TRACE("event " + std::to_string(i));
            const Event& e = s.events[i];
            if (e.kind == Event::Tick) {
                const FrameTimer before = frameTimer;
                clock.set(e.clock);
                EXPECT_EQ(frameTimerTick(), e.result);
                // A settled timer writes nothing; any other tick takes the reading.
                EXPECT_EQ(frameTimer.lastTime, before.settled ? before.lastTime : e.clock);
                EXPECT_EQ(frameTimer.started, before.settled ? before.started : 1);
            } else {
                frameTimerRestart();
                EXPECT_EQ(frameTimer.started, 0);
            }
            EXPECT_EQ(frameTimer.averageInterval, e.average);
            EXPECT_EQ(frameTimer.sampleCount, e.samples);
            EXPECT_EQ(frameTimer.settled, e.settled);
        }
    }
}

TEST(FrameTimer, SettledTickChangesNothing)
{
    frameTimer = {7, 1234, 9, 1, 1};
    FakeClock clock(99999);
    EXPECT_EQ(frameTimerTick(), 1);
    EXPECT_EQ(frameTimer.lastTime, 1234u);
    EXPECT_EQ(frameTimer.averageInterval, 7);
    EXPECT_EQ(frameTimer.sampleCount, 9);
}

TEST(FrameTimer, SumsPastThe32BitRangeStaySound)
{
    // A 32-bit numerator would wrap negative here; the mean must not.
    frameTimer = {2000000000, 0, 2, 1, 0};
    FakeClock clock(2000000000u);
    EXPECT_EQ(frameTimerTick(), 1);
    EXPECT_EQ(frameTimer.averageInterval, 2000000000);
    EXPECT_EQ(frameTimer.settled, 1);

    frameTimer = {5, 0, INT32_MAX, 1, 0};
    clock.set(5);
    EXPECT_EQ(frameTimerTick(), 1);
    EXPECT_EQ(frameTimer.sampleCount, INT32_MAX);
    EXPECT_EQ(frameTimer.averageInterval, 5);
}

}  // namespace
