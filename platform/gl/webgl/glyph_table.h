// Glyph bitmaps rasterised at build time by the native FreeType, as the
// Linux build's wglUseFontBitmapsA makes them, for the one font the program
// asks for (tools/glyph_table writes glyph_table.cpp).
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
    uint32_t offset;  // into kGlyphTableBits: glBitmap rows, bottom-up, 4-byte aligned
};

constexpr int kGlyphTableFirst = 32;
constexpr int kGlyphTableCount = 96;

extern const GlyphTableFont kGlyphTableFont;
extern const GlyphTableEntry kGlyphTable[kGlyphTableCount];
extern const uint8_t kGlyphTableBits[];

}  // namespace platform::webgl
