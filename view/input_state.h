// Held keys and buttons, written by the window procedure.
#pragma once

struct InputState {
    int keys[256];  // by virtual-key code, non-zero while held
    int leftButton;
    int rightButton;
    int autoRotate;  // continuous turning, flipped on each release of R
};

extern InputState inputState;
