// The six motion steps and the held-input pass.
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

// One turning step of `angle` in `direction` (+1 or -1); passing 360 going
// up or 0 going down wraps it by one turn.
void turnStep(double* angle, int direction)
{
    if (!frameTimerTick())
        return;
    *angle += direction * cappedStep(kAngleFactor, kAngleCap);
    if (direction > 0 && *angle > 360.0)
        *angle -= 360.0;
    if (direction < 0 && *angle < 0.0)
        *angle += 360.0;
}

// One zoom step of the distance in `direction` (+1 out, -1 in), clamped to
// 100 going out and -100 going in.
void zoomStep(int direction)
{
    if (!frameTimerTick())
        return;
    viewState.distance += direction * cappedStep(kZoomFactor, kZoomCap);
    if (direction > 0 && viewState.distance > 100.0)
        viewState.distance = 100.0;
    if (direction < 0 && viewState.distance < -100.0)
        viewState.distance = -100.0;
}

}  // namespace

void stepPitchPositive()
{
    turnStep(&viewState.pitch, +1);
}

void stepPitchNegative()
{
    turnStep(&viewState.pitch, -1);
}

void stepYawPositive()
{
    turnStep(&viewState.yaw, +1);
}

void stepYawNegative()
{
    turnStep(&viewState.yaw, -1);
}

void stepZoomOut()
{
    zoomStep(+1);
}

void stepZoomIn()
{
    zoomStep(-1);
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
