#include "app/resize_rule.h"

#include <cstdint>

namespace {

// Halving rounded toward minus infinity, as an arithmetic shift does.
int32_t halveDown(int32_t value)
{
    return value >= 0 ? value / 2 : -((-static_cast<int64_t>(value) + 1) / 2);
}

}  // namespace

ViewportRect fitViewportToClient(const RECT& client)
{
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    ViewportRect r;
    if (h > w) {
        r.width = w;
        r.height = w + w / 100;
        r.x = 0;
        r.y = halveDown(h - r.height);
    } else {
        r.height = h;
        r.width = h - h / 100;
        r.y = 0;
        r.x = halveDown(w - r.width);
    }
    return r;
}
