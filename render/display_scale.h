// The one place where the program's pixel numbers meet the screen. They are
// numbers at 96 dpi; on a screen of more dots per inch the window, its
// minimum size, the viewport it starts with and the label's font are that
// many times larger, as in any DPI-aware Win32 program, so that they have the
// same physical size and the picture is drawn at the screen's resolution.
#pragma once

#include "platform/win32.h"

constexpr int kBaseDpi = 96;

// The dots per inch everything is scaled to; kBaseDpi until start-up reads
// the screen's.
extern int displayDpi;

// The screen's dots per inch, from its device context.
int readDisplayDpi();

// `pixels` at 96 dpi in pixels at `dpi`, to the nearest, halves away from
// zero (MulDiv's rounding).
int scaledToDpi(int pixels, int dpi);
// The same at displayDpi.
int scaledToDisplay(int pixels);
