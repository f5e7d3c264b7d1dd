// kelvarin-glyph-table: rasterises the label's font with the native FreeType,
// glyph by glyph as wglUseFontBitmapsA does, into the C++ table the browser
// build draws its label from.
#include <cstdio>
#include <string>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/glyph_bitmap.h"
#include "platform/gl/glyph_face.h"
#include "platform/gl/webgl/glyph_table.h"
#include "render/label_font.h"

namespace {

bool wholePixels(float value)
{
    return static_cast<float>(static_cast<int>(value)) == value;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kelvarin-glyph-table OUTPUT.cpp\n", stderr);
        return 2;
    }
    HFONT__ font;
    font.height = kLabelFontHeight;
    font.width = kLabelFontWidth;
    font.weight = kLabelFontWeight;
    font.faceName = kLabelFontFace;
    platform::GlyphCell cell;
    FT_FaceRec_* face = platform::openGlyphFace(font, &cell);
    if (!face) {
        std::fprintf(stderr, "kelvarin-glyph-table: no face for \"%s\"\n", kLabelFontFace);
        return 1;
    }
    const std::string file = cell.fontFile.substr(cell.fontFile.find_last_of('/') + 1);

    std::string entries;
    std::string bits;
    size_t offset = 0;
    char line[160];
    for (int i = 0; i < platform::webgl::kGlyphTableCount; ++i) {
        const int code = platform::webgl::kGlyphTableFirst + i;
        platform::GlyphBitmap glyph;
        if (!platform::renderGlyph(face, static_cast<unsigned long>(code), &glyph) ||
            !wholePixels(glyph.xOrigin) || !wholePixels(glyph.yOrigin)) {
            std::fprintf(stderr, "kelvarin-glyph-table: character %d does not render\n", code);
            platform::closeGlyphFace(face);
            return 1;
        }
        std::snprintf(line, sizeof line, "    {%d, %d, %d, %d, %d, %zu},  // %d\n", glyph.width,
                      glyph.height, int(glyph.xOrigin), int(glyph.yOrigin), int(glyph.advance),
                      offset, code);
        entries += line;
        for (size_t b = 0; b < glyph.rows.size(); ++b) {
            std::snprintf(line, sizeof line, "%s%u,", (offset + b) % 16 == 0 ? "\n    " : "",
                          unsigned(glyph.rows[b]));
            bits += line;
        }
        offset += glyph.rows.size();
    }
    platform::closeGlyphFace(face);

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "kelvarin-glyph-table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated from %s by `kelvarin-glyph-table "
                 "platform/gl/webgl/glyph_table.cpp` (tools/glyph_table); do not edit.\n"
                 "// The test webgl_glyph_table_current fails when it differs from what the tool "
                 "writes now.\n"
                 "#include \"platform/gl/webgl/glyph_table.h\"\n\n"
                 "namespace platform::webgl {\n\n"
                 "const GlyphTableFont kGlyphTableFont = {%d, %d, %d, \"%s\", \"%s\"};\n\n"
                 "const GlyphTableEntry kGlyphTable[kGlyphTableCount] = {\n%s};\n\n"
                 "const uint8_t kGlyphTableBits[] = {%s\n    0};\n\n"
                 "}  // namespace platform::webgl\n",
                 file.c_str(), kLabelFontHeight, kLabelFontWidth, kLabelFontWeight, kLabelFontFace,
                 file.c_str(), entries.c_str(), bits.c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
