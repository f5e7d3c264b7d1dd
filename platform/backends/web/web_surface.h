// The picture's drawable: a WebGL context on the window's canvas. Presenting
// a frame gives the browser its turn: the program sleeps until the next
// animation frame, so a turning picture is drawn at the display's rate and a
// still one asks for no frames at all.
#pragma once

#include <memory>

#include "platform/gl/gl_surface.h"

namespace platform::web {

// The surface of the canvas the page made for window `window`; null when the
// page has none.
std::unique_ptr<GlSurface> createPictureSurface(int window);

}  // namespace platform::web
