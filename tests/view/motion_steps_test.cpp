#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/fake_clock.h"
#include "tests/support/start_up_state.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/motion_steps.h"
#include "view/view_state.h"

namespace {

constexpr unsigned kKeyA = 'A';  // its virtual-key code

enum class Field { Yaw, Pitch, Distance };

double& field(Field f)
{
    switch (f) {
    case Field::Yaw:
        return viewState.yaw;
    case Field::Pitch:
        return viewState.pitch;
    default:
        return viewState.distance;
    }
}

// A settled timer lets every step move by the given mean at once.
void settleAt(int32_t mean)
{
    frameTimer = {mean, 0, 1, 1, 1};
}

struct StepCase {
    std::string name;
    void (*step)();
    Field field;
    double before;
    int32_t mean;
    double after;
};

TEST(MotionSteps, CapsWrapsAndClamps)
{
    const std::vector<StepCase> cases = {
        {"angle step below the cap", stepYawPositive, Field::Yaw, 10.0, 3, 11.5},
        {"angle step at the cap", stepYawPositive, Field::Yaw, 10.0, 4, 12.0},
        {"angle step capped", stepYawPositive, Field::Yaw, 10.0, 1000, 12.0},
        {"zoom step below the cap", stepZoomOut, Field::Distance, 10.0, 24, 10.72},
        {"zoom step at the cap", stepZoomOut, Field::Distance, 10.0, 25, 10.75},
        {"zoom step capped", stepZoomOut, Field::Distance, 10.0, 1000, 10.75},
        {"yaw wraps past 360", stepYawPositive, Field::Yaw, 359.0, 4, 1.0},
        {"yaw landing on 360 stays", stepYawPositive, Field::Yaw, 358.0, 4, 360.0},
        {"yaw wraps below 0", stepYawNegative, Field::Yaw, 1.0, 4, 359.0},
        {"pitch wraps past 360", stepPitchPositive, Field::Pitch, 359.5, 4, 1.5},
        {"pitch wraps below 0", stepPitchNegative, Field::Pitch, 1.0, 4, 359.0},
        {"pitch landing on 0 stays", stepPitchNegative, Field::Pitch, 2.0, 4, 0.0},
        {"zoom out clamps at 100", stepZoomOut, Field::Distance, 99.8, 16, 100.0},
        {"zoom out from 100 stays", stepZoomOut, Field::Distance, 100.0, 16, 100.0},
        {"zoom in clamps at -100", stepZoomIn, Field::Distance, -99.9, 16, -100.0},
        {"zoom in passes through 0", stepZoomIn, Field::Distance, 0.3, 16, 0.3 - 16 * 0.03},
        // Each direction clamps only at its own bound.
        {"zoom out from -100 leaves it", stepZoomOut, Field::Distance, -100.0, 16,
         -100.0 + 16 * 0.03},
        {"zoom in from 100 leaves it", stepZoomIn, Field::Distance, 100.0, 16, 100.0 - 16 * 0.03},
        {"a mean of 0 moves nothing", stepYawPositive, Field::Yaw, 42.0, 0, 42.0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetToStartUp();
        settleAt(c.mean);
        field(c.field) = c.before;
        c.step();
        EXPECT_DOUBLE_EQ(field(c.field), c.after);
    }
    // Exact values at the bounds, not merely close ones.
    viewState.distance = 99.8;
    settleAt(16);
    stepZoomOut();
    EXPECT_EQ(viewState.distance, 100.0);
    viewState.distance = -99.9;
    stepZoomIn();
    EXPECT_EQ(viewState.distance, -100.0);
}

class HeldInputPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewState.yaw = 100.0;
        viewState.pitch = 100.0;
        settleAt(4);
    }
    StartUpState startUp;
};

TEST_F(HeldInputPass, FirstNamedInputOfEachGroupWins)
{
    inputState.keys[VK_UP] = 1;
    inputState.keys[VK_DOWN] = 1;
    inputState.keys[VK_LEFT] = 1;
    inputState.keys[VK_RIGHT] = 1;
    inputState.leftButton = 1;
    inputState.rightButton = 1;
    EXPECT_EQ(processHeldInput(), 1);
    EXPECT_EQ(viewState.pitch, 102.0);
    EXPECT_EQ(viewState.yaw, 102.0);
    EXPECT_DOUBLE_EQ(viewState.distance, 50.0 - 4 * 0.03);
}

TEST_F(HeldInputPass, SecondInputOfEachGroupActsAlone)
{
    inputState.keys[VK_DOWN] = 1;
    inputState.keys[VK_RIGHT] = 1;
    inputState.rightButton = 1;
    EXPECT_EQ(processHeldInput(), 1);
    EXPECT_EQ(viewState.pitch, 98.0);
    EXPECT_EQ(viewState.yaw, 98.0);
    EXPECT_DOUBLE_EQ(viewState.distance, 50.0 + 4 * 0.03);
}

TEST_F(HeldInputPass, EachGroupAloneReportsHeld)
{
    const int keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    for (int key : keys) {
        std::memset(&inputState, 0, sizeof inputState);
        inputState.keys[key] = 1;
        EXPECT_EQ(processHeldInput(), 1) << "key " << key;
    }
    std::memset(&inputState, 0, sizeof inputState);
    inputState.rightButton = 1;
    EXPECT_EQ(processHeldInput(), 1);
}

TEST_F(HeldInputPass, RefusedTickStillReportsHeld)
{
    frameTimer = {16, 0, 3, 0, 0};  // restarted: the next tick only records
    FakeClock clock(500);
    inputState.keys[VK_LEFT] = 1;
    EXPECT_EQ(processHeldInput(), 1);
    EXPECT_EQ(viewState.yaw, 100.0);
    EXPECT_EQ(frameTimer.started, 1);
}

TEST_F(HeldInputPass, NothingHeldTicksNothing)
{
    frameTimer = {16, 0, 3, 0, 0};
    inputState.keys[kKeyA] = 1;
    inputState.keys[VK_SHIFT] = 1;
    inputState.autoRotate = 1;
    EXPECT_EQ(processHeldInput(), 0);
    EXPECT_EQ(frameTimer.started, 0);
    EXPECT_EQ(viewState.yaw, 100.0);
    EXPECT_EQ(viewState.pitch, 100.0);
    EXPECT_EQ(viewState.distance, 50.0);
}

TEST_F(HeldInputPass, StepsOfOnePassAreTimedOneAfterAnother)
{
    // After a restart the first step of the pass records, the next measures 0 ms.
    frameTimer = {16, 0, 3, 0, 0};
    FakeClock clock(700);
    inputState.keys[VK_UP] = 1;
    inputState.keys[VK_LEFT] = 1;
    EXPECT_EQ(processHeldInput(), 1);
    EXPECT_EQ(viewState.pitch, 100.0);
    EXPECT_EQ(frameTimer.sampleCount, 4);
    EXPECT_EQ(frameTimer.averageInterval, 12);  // (3 * 16 + 0) / 4
    EXPECT_EQ(viewState.yaw, 102.0);
}

}  // namespace
