#include "render/label_placement.h"

#include <cstdint>

namespace {

constexpr int kCharacterWidth = 10;

// Halving rounded toward minus infinity, as an arithmetic shift does.
int64_t halveDown(int64_t value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

LabelPosition labelPosition(int nameLength, int viewportX, int viewportY, int viewportWidth,
                            int viewportHeight)
{
    const int64_t sum = static_cast<int64_t>(viewportWidth) + 2 * static_cast<int64_t>(viewportX) -
                        kCharacterWidth * static_cast<int64_t>(nameLength);
    LabelPosition position;
    position.x = static_cast<int>(halveDown(sum));
    position.y = viewportY + viewportHeight - viewportHeight / 7;
    return position;
}
