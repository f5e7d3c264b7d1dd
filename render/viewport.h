// The scene viewport in OpenGL window coordinates (origin at the lower left
// of the client area, y upward) and the last client rectangle it came from.
#pragma once

#include "platform/win32.h"

struct Viewport {
    RECT clientRect;
    int x;
    int y;
    int width;
    int height;
};

extern Viewport viewport;
