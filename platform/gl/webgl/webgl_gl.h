// OpenGL 1.1, GLU and WGL for the browser: the calls the program makes,
// drawn by a fixed-function layer of our own on WebGL 2. The program's GL
// calls (render/, through <GL/gl.h> and <GL/glu.h>) resolve to this layer;
// WGL and the device contexts are the platform's own (platform/gl/), over
// the drawables below.
//
// What a window system on the page calls:
//   - createCanvasSurface("#picture") when a window's client area is made:
//     the device context's drawable, on that canvas. Its first context is a
//     WebGL 2 context with no alpha, depth, stencil or antialiasing of its
//     own; the program draws into a framebuffer of the layer's with the pixel
//     format's depth bits (16, as on Linux), shown on the canvas at each
//     SwapBuffers. A null result means the page offers no WebGL 2.
//   - The canvas's pixel size (canvas.width and canvas.height, which the
//     backend sets, e.g. CSS size times devicePixelRatio) is the drawable's
//     size: the layer reads it when a frame starts (glClear), so a resize is
//     picked up by the next frame after the backend sets it.
//   - webGlContextLost() says whether the browser took the context away
//     (the picture stays blank until the drawable is made again).
// createOffscreenSurface (gl_surface.h) makes a canvas of its own, kept out
// of the page's layout, for the tests and tools that draw with no window.
#pragma once

#include <memory>

#include "platform/gl/gl_surface.h"

namespace platform {

std::unique_ptr<GlSurface> createCanvasSurface(const char* canvasSelector);

// Whether the current rendering context's WebGL context is lost.
bool webGlContextLost();

}  // namespace platform
