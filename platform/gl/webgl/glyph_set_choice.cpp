/*
 * Scans the sets for one whose face and weight match, returning at once on an exact size and
 * otherwise keeping the closest height.
 */
#include "platform/gl/webgl/glyph_set_choice.h"

#include <cstdlib>

namespace platform::webgl {

GlyphSetChoice chooseGlyphSet(const GlyphTableSet* sets, int count, int height, int width,
                              int weight, bool italic, const std::string& faceName)
{
    GlyphSetChoice choice;
    if (italic)
        return choice;
    for (int i = 0; i < count; ++i) {
        const GlyphTableFont& f = sets[i].font;
        if (f.weight != weight || faceName != f.faceName)
            continue;
        if (f.height == height && f.width == width)
            return {i, true};
        // The strict comparison keeps the earlier set on a tie: 12 stays ahead of 16 when 14 is
        // asked.
        if (choice.index < 0 ||
            std::abs(f.height - height) < std::abs(sets[choice.index].font.height - height))
            choice.index = i;
    }
    return choice;
}

}  // namespace platform::webgl
