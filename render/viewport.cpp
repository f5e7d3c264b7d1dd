#include "render/viewport.h"

#include "resources/resource_ids.h"

Viewport viewport = {{0, 0, STARTUP_WINDOW_WIDTH, STARTUP_WINDOW_HEIGHT},
                     STARTUP_VIEWPORT_X,
                     STARTUP_VIEWPORT_Y,
                     STARTUP_VIEWPORT_WIDTH,
                     STARTUP_VIEWPORT_HEIGHT};
