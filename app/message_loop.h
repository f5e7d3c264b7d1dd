// The two-mode message loop: it waits while nothing moves and polls, drawing
// a frame on every pass, while a movement input is held or the view spins.
#pragma once

#include "platform/win32.h"

// Polling while continuous turning is on or the last held-input pass found
// input held, and the window is not minimised: frames nobody sees are not
// drawn. Waiting otherwise.
inline bool loopShouldPoll(int autoRotate, int inputActive, bool minimised)
{
    return (autoRotate != 0 || inputActive != 0) && !minimised;
}

// Runs until the quit message and returns its wParam. The first pass polls.
int runMessageLoop(HACCEL accelerators);
