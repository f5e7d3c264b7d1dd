// Glyph bitmaps rasterised at build time by the native FreeType, as the
// Linux build's wglUseFontBitmapsA makes them, for the font the program asks
// for at each common display scale (tools/glyph_table writes glyph_table.cpp).
#pragma once

#include <cstdint>

namespace platform::webgl {

struct GlyphTableFont {
    int height;
    int width;
    int weight;
    const char* faceName;
    const char* fontFile;  // the file fontconfig matched, by name
};

struct GlyphTableEntry {
    int16_t width;
    int16_t height;
    int16_t xOrigin;
    int16_t yOrigin;
    int16_t advance;
    uint32_t offset;  // into the set's bits: glBitmap rows, bottom-up, 4-byte aligned
};

constexpr int kGlyphTableFirst = 32;
constexpr int kGlyphTableCount = 96;

// One font size: kGlyphTableCount glyphs from kGlyphTableFirst on.
struct GlyphTableSet {
    GlyphTableFont font;
    const GlyphTableEntry* glyphs;
    const uint8_t* bits;
};

// By height, smallest first.
extern const GlyphTableSet kGlyphTableSets[];
extern const int kGlyphTableSetCount;

}  // namespace platform::webgl
