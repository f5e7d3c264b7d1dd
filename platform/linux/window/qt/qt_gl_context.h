// The rendering context of a window's client area, with exactly the depth
// buffer of the pixel format the program chose.
#pragma once

class QOpenGLContext;
class QWindow;

namespace platform::window {

// A created context in the window's colour format with a depth buffer of
// depthBits, or the least deeper one; null on failure. The caller owns it.
QOpenGLContext* createClientContext(QWindow* window, int depthBits);

}  // namespace platform::window
