// Which of the glyph table's font sizes stands in for the font the program
// selected: the one it asked for, else the nearest in height.
#pragma once

#include <string>

#include "platform/gl/webgl/glyph_table.h"

namespace platform::webgl {

struct GlyphSetChoice {
    int index = -1;      // into the sets; -1 when none has the face, weight and style
    bool exact = false;  // the asked height and width
};

GlyphSetChoice chooseGlyphSet(const GlyphTableSet* sets, int count, int height, int width,
                              int weight, bool italic, const std::string& faceName);

}  // namespace platform::webgl
