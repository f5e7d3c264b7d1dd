#include "tests/support/start_up_state.h"

#include "render/display_scale.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

// Copied during dynamic initialisation, which comes after the constant
// initialisation that gives the records their start-up values.
const ViewState kStartView = viewState;
const InputState kStartInput = inputState;
const FrameTimer kStartTimer = frameTimer;

}  // namespace

void resetToStartUp()
{
    viewState = kStartView;
    inputState = kStartInput;
    frameTimer = kStartTimer;
    displayDpi = kBaseDpi;
}
