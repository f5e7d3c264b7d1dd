// OpenGL 1.1, GLU and WGL for the browser: the calls the program makes,
// drawn by a fixed-function layer of our own on WebGL 2. The program's GL
// calls (render/, through <GL/gl.h> and <GL/glu.h>) resolve to this layer;
// WGL and the device contexts are the platform's own (platform/gl/), over
// the drawables below.
//
// What a window system on the page calls:
//   - createCanvasSurface("#picture") from its WindowSystem::createSurface
//     (platform/model/window_system.h): the window's drawable, on the canvas
//     that CSS selector finds; GetDC and WGL then work on it as on the
//     desktop. A context on it is a WebGL 2 context with no alpha, depth,
//     stencil or antialiasing of its own: the program draws into a
//     framebuffer of the layer's with the pixel format's depth bits (16, as
//     on Linux). Where the page offers no WebGL 2, wglCreateContext fails
//     with the reason reported, and the program says so in its own words.
//   - The canvas's pixel size (canvas.width and canvas.height, which the
//     backend sets, e.g. CSS size times devicePixelRatio) is the drawable's
//     size: the layer reads it when a frame starts (glClear), so a resize is
//     picked up by the next frame after the backend sets it.
//   - SwapBuffers copies the frame to the canvas; the browser shows it when
//     the page's script next yields (an Asyncify sleep or the end of an event).
//   - webGlContextLost() says whether the browser took the current context
//     away: SwapBuffers then fails and the picture stays as it was until the
//     program makes a new context on a new drawable.
// The program's GL calls go to this layer only: the page is linked without
// emscripten's legacy GL emulation (-sLEGACY_GL_EMULATION stays off), with
// -sMIN_WEBGL_VERSION=2 (the library adds it).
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
