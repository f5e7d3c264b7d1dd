// Runs the real entry function on the scripted window system with an
// offscreen GL context, starting from the program's start-up state.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/fake_clock.h"
#include "tests/support/scripted_windows.h"
#include "tests/support/start_up_state.h"

class ScriptedApp : public testing::Test {
protected:
    using Source = platform::ScriptedWindowSystem;

    void SetUp() override;

    // Queues a step that advances the clock and then runs `check`; the loop
    // takes one such step per pass while it polls.
    void pass(std::function<void()> check = {}, DWORD milliseconds = 16);
    // Runs WinMain until the script ends it; returns its result.
    int runWinMain();

    // Frames presented so far.
    static long frames();

    Source* source = nullptr;
    StartUpState startUp;
    DWORD now = 1000;
    FakeClock clock{now};
};
