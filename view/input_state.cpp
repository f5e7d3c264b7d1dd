#include "view/input_state.h"

InputState inputState = {};
