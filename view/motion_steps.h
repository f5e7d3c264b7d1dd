// The six motion steps and the held-input pass that runs them.
#pragma once

void stepPitchPositive();
void stepPitchNegative();
void stepYawPositive();
void stepYawNegative();
void stepZoomOut();
void stepZoomIn();

// Runs at most one step per group (pitch, yaw, zoom) for the held arrow keys
// and mouse buttons; returns 1 if any of them was held.
int processHeldInput();
