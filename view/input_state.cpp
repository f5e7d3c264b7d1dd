// The held keys and buttons.
#include "view/input_state.h"

InputState inputState = {};
