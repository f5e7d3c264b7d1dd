// The viewer's frame drawn offscreen, set up as the viewer sets up its
// window: the viewport fitted to the client area as a size message fits it,
// the graphics context created with the fitted size, the scene initialised
// and the fitted viewport applied. The snapshot tool, the render benchmark
// and the render tests draw through it.
#pragma once

#include "platform/win32.h"

struct OffscreenFrame {
    HDC dc = nullptr;  // also the graphics context's device context while open
};

enum class OffscreenResult {
    Ready,
    NoOffscreenGl,     // no offscreen drawable (an EGL surfaceless pbuffer) of that size
    NoContext,         // a drawable, but no rendering context on it
    NoCurrentContext,  // a rendering context that could not be made current
};

// Opens a frame for a client area of the given size. After a failure the
// frame still needs closing.
OffscreenResult openOffscreenFrame(OffscreenFrame* frame, int clientWidth, int clientHeight);
void closeOffscreenFrame(OffscreenFrame* frame);
