// Fits the nearly square scene viewport to a client rectangle: it fills the
// shorter side and is centred along the longer one, y counted from the bottom.
#pragma once

#include "platform/win32.h"

struct ViewportRect {
    int x;
    int y;
    int width;
    int height;
};

ViewportRect fitViewportToClient(const RECT& client);

// What every size message does: `viewport` takes the fitted rectangle and
// keeps the client rectangle it came from.
void fitViewport(const RECT& client);

// The main window's outer size at creation at the display's dpi, as a client
// rectangle: what the viewport starts from and what a failed GetClientRect
// falls back to.
RECT startUpClientRect();
