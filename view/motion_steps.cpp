#include "view/motion_steps.h"

#include "platform/win32.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

constexpr double kAngleFactor = 0.5;  // degrees per millisecond of mean interval
constexpr double kAngleCap = 2.0;
constexpr double kZoomFactor = 0.03;  // units per millisecond of mean interval
constexpr double kZoomCap = 0.75;

double cappedStep(double factor, double cap)
{
    const double step = static_cast<double>(frameTimer.averageInterval) * factor;
    return step < cap ? step : cap;
}

}  // namespace

void stepPitchPositive()
{
    if (!frameTimerTick())
        return;
    viewState.pitch += cappedStep(kAngleFactor, kAngleCap);
    if (viewState.pitch > 360.0)
        viewState.pitch -= 360.0;
}

void stepPitchNegative()
{
    if (!frameTimerTick())
        return;
    viewState.pitch -= cappedStep(kAngleFactor, kAngleCap);
    if (viewState.pitch < 0.0)
        viewState.pitch += 360.0;
}

void stepYawPositive()
{
    if (!frameTimerTick())
        return;
    viewState.yaw += cappedStep(kAngleFactor, kAngleCap);
    if (viewState.yaw > 360.0)
        viewState.yaw -= 360.0;
}

void stepYawNegative()
{
    if (!frameTimerTick())
        return;
    viewState.yaw -= cappedStep(kAngleFactor, kAngleCap);
    if (viewState.yaw < 0.0)
        viewState.yaw += 360.0;
}

void stepZoomOut()
{
    if (!frameTimerTick())
        return;
    viewState.distance += cappedStep(kZoomFactor, kZoomCap);
    if (viewState.distance > 100.0)
        viewState.distance = 100.0;
}

void stepZoomIn()
{
    if (!frameTimerTick())
        return;
    viewState.distance -= cappedStep(kZoomFactor, kZoomCap);
    if (viewState.distance < -100.0)
        viewState.distance = -100.0;
}

int processHeldInput()
{
    int held = 0;
    if (inputState.keys[VK_UP]) {
        stepPitchPositive();
        held = 1;
    } else if (inputState.keys[VK_DOWN]) {
        stepPitchNegative();
        held = 1;
    }
    if (inputState.keys[VK_LEFT]) {
        stepYawPositive();
        held = 1;
    } else if (inputState.keys[VK_RIGHT]) {
        stepYawNegative();
        held = 1;
    }
    if (inputState.leftButton) {
        stepZoomIn();
        return 1;
    }
    if (inputState.rightButton) {
        stepZoomOut();
        return 1;
    }
    return held;
}
