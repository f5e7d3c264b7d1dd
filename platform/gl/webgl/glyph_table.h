// Glyph bitmaps rasterised at build time by the native FreeType, as the
// Linux build's wglUseFontBitmapsA makes them, for the font the program asks
// for at display scales 1 and 2 (tools/glyph_table writes glyph_table.cpp).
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

// Small fields keep the page small; the generator checks that each fits.
struct GlyphTableEntry {
    int8_t width;
    int8_t height;
    int8_t xOrigin;
    int8_t yOrigin;
    int8_t advance;
    uint16_t offset;  // into the set's bits: glBitmap rows, bottom-up, byte-aligned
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
