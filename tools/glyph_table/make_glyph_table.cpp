// kelvarin-glyph-table: rasterises the label's font with the native FreeType,
// glyph by glyph as wglUseFontBitmapsA does, into the C++ table the browser
// build draws its label from: one set for each display scale it keeps, at
// the size the program asks for there.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/glyph_bitmap.h"
#include "platform/gl/glyph_face.h"
#include "platform/gl/webgl/glyph_table.h"
#include "render/display_scale.h"
#include "render/label_font.h"

namespace {

// The dots per inch of device pixel ratios 1 and 2. Sets for 1.25, 1.5 and 3
// too would make the page some 10 KB larger gzipped, well past its budget;
// those ratios draw the nearest set instead.
constexpr int kTableDpis[] = {96, 192};

bool wholePixels(float value)
{
    return static_cast<float>(static_cast<int>(value)) == value;
}

// Whether the glyph's numbers fit the table's fields and its rows are
// padded to 4 bytes, as the table's writer reads them.
bool fitsEntry(const platform::GlyphBitmap& g, size_t offset)
{
    const size_t stride = (size_t(g.width + 7) / 8 + 3) / 4 * 4;
    if (g.width < 0 || g.height < 0 || g.rows.size() != stride * size_t(g.height))
        return false;
    for (int v : {g.width, g.height, int(g.xOrigin), int(g.yOrigin), int(g.advance)}) {
        if (v < INT8_MIN || v > INT8_MAX)
            return false;
    }
    return offset <= UINT16_MAX;
}

struct WrittenSet {
    std::string fontFile;
    std::string font;
    std::string entries;
    std::string bits;
};

// The set for the label's font at `dpi`; false with a message when a glyph
// does not render.
bool writeSet(int dpi, int index, WrittenSet* set)
{
    HFONT__ font;
    font.height = scaledToDpi(kLabelFontHeight, dpi);
    font.width = scaledToDpi(kLabelFontWidth, dpi);
    font.weight = kLabelFontWeight;
    font.faceName = kLabelFontFace;
    platform::GlyphCell cell;
    FT_FaceRec_* face = platform::openGlyphFace(font, &cell);
    if (!face) {
        std::fprintf(stderr, "kelvarin-glyph-table: no face for \"%s\"\n", kLabelFontFace);
        return false;
    }
    const std::string file = cell.fontFile.substr(cell.fontFile.find_last_of('/') + 1);
    set->fontFile = file;
    char line[200];
    std::snprintf(line, sizeof line, "    {{%d, %d, %d, \"%s\", \"%s\"}, kGlyphs%d, kBits%d},\n",
                  font.height, font.width, font.weight, kLabelFontFace, file.c_str(), index, index);
    set->font = line;

    size_t offset = 0;
    for (int i = 0; i < platform::webgl::kGlyphTableCount; ++i) {
        const int code = platform::webgl::kGlyphTableFirst + i;
        platform::GlyphBitmap glyph;
        if (!platform::renderGlyph(face, static_cast<unsigned long>(code), &glyph) ||
            !wholePixels(glyph.xOrigin) || !wholePixels(glyph.yOrigin) ||
            !fitsEntry(glyph, offset)) {
            std::fprintf(stderr,
                         "kelvarin-glyph-table: character %d does not render at %dx%d, or "
                         "past the table's fields\n",
                         code, font.height, font.width);
            platform::closeGlyphFace(face);
            return false;
        }
        std::snprintf(line, sizeof line, "    {%d, %d, %d, %d, %d, %zu},  // %d\n", glyph.width,
                      glyph.height, int(glyph.xOrigin), int(glyph.yOrigin), int(glyph.advance),
                      offset, code);
        set->entries += line;
        // The rows as they are, without the padding to 4 bytes.
        const size_t rowBytes = size_t(glyph.width + 7) / 8;
        const size_t stride = (rowBytes + 3) / 4 * 4;
        for (size_t r = 0; r < size_t(glyph.height); ++r) {
            for (size_t b = 0; b < rowBytes; ++b) {
                std::snprintf(line, sizeof line, "%s%u,", offset % 16 == 0 ? "\n    " : "",
                              unsigned(glyph.rows[r * stride + b]));
                set->bits += line;
                ++offset;
            }
        }
    }
    platform::closeGlyphFace(face);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kelvarin-glyph-table OUTPUT.cpp\n", stderr);
        return 2;
    }
    std::string body;
    std::string sets;
    std::string files;
    int index = 0;
    for (int dpi : kTableDpis) {
        WrittenSet set;
        if (!writeSet(dpi, index, &set))
            return 1;
        body += "const GlyphTableEntry kGlyphs" + std::to_string(index) +
                "[kGlyphTableCount] = {\n" + set.entries + "};\n\nconst uint8_t kBits" +
                std::to_string(index) + "[] = {" + set.bits + "\n    0};\n\n";
        sets += set.font;
        if (files.find(set.fontFile) == std::string::npos)
            files += (files.empty() ? "" : ", ") + set.fontFile;
        ++index;
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "kelvarin-glyph-table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated from %s by `kelvarin-glyph-table platform/gl/webgl/glyph_table.cpp` "
                 "(tools/glyph_table); do not edit.\n"
                 "// The test webgl_glyph_table_current fails when it differs from what the tool "
                 "writes now.\n"
                 "#include \"platform/gl/webgl/glyph_table.h\"\n\n"
                 "namespace platform::webgl {\n"
                 "namespace {\n\n"
                 "%s"
                 "}  // namespace\n\n"
                 "const GlyphTableSet kGlyphTableSets[] = {\n%s};\n\n"
                 "const int kGlyphTableSetCount = %d;\n\n"
                 "}  // namespace platform::webgl\n",
                 files.c_str(), body.c_str(), sets.c_str(), index);
    return std::fclose(out) == 0 ? 0 : 1;
}
