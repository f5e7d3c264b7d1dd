// The molecule label's position in a viewport.
#include "render/label_placement.h"

#include <cstdint>

#include "render/display_scale.h"
#include "render/halve_down.h"
#include "render/label_font.h"

namespace {

// The glyph font's nominal width at 96 dpi.
constexpr int kCharacterWidth = kLabelFontWidth;

}  // namespace

LabelPosition labelPosition(int nameLength, int viewportX, int viewportY, int viewportWidth,
                            int viewportHeight)
{
    const int64_t sum = static_cast<int64_t>(viewportWidth) + 2 * static_cast<int64_t>(viewportX) -
                        scaledToDisplay(kCharacterWidth) * static_cast<int64_t>(nameLength);
    LabelPosition position;
    position.x = static_cast<int>(halveDown(sum));
    position.y = viewportY + viewportHeight - viewportHeight / 7;
    return position;
}
