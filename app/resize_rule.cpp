// The scene viewport fitted to a client rectangle.
#include "app/resize_rule.h"

#include <cstdint>

#include "render/display_scale.h"
#include "render/halve_down.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"

ViewportRect fitViewportToClient(const RECT& client)
{
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    ViewportRect r;
    if (h > w) {
        r.width = w;
        r.height = w + w / 100;
        r.x = 0;
        r.y = static_cast<int>(halveDown(int64_t(h) - r.height));
    } else {
        r.height = h;
        r.width = h - h / 100;
        r.y = 0;
        r.x = static_cast<int>(halveDown(int64_t(w) - r.width));
    }
    return r;
}

void fitViewport(const RECT& client)
{
    const ViewportRect fitted = fitViewportToClient(client);
    viewport.clientRect = client;
    viewport.x = fitted.x;
    viewport.y = fitted.y;
    viewport.width = fitted.width;
    viewport.height = fitted.height;
}

RECT startUpClientRect()
{
    return RECT{0, 0, scaledToDisplay(STARTUP_WINDOW_WIDTH),
                scaledToDisplay(STARTUP_WINDOW_HEIGHT)};
}
