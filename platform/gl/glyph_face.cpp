// A GDI font's face found with fontconfig and opened with FreeType at its cell size.
#include "platform/gl/glyph_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/glyph_bitmap.h"
#include "platform/system/diagnostics.h"
#include "platform/win32.h"

namespace {

// FreeType is started on the first call and kept for the rest of the run. A failed start is kept
// too, as null, and is not tried again.
FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// Asks fontconfig for the nearest scalable face, so an unknown family normally yields a substitute
// rather than a failure. An empty result means no match or no file path. `index` picks the face
// inside a file that holds several.
std::string matchFontFile(const HFONT__& font, int* index)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.faceName.c_str()));
    // A weight of 0 leaves the choice open in GDI and is read as normal, 400. fontconfig has a
    // weight scale of its own, hence the conversion below.
    const int weight = font.weight > 0 ? font.weight : FW_NORMAL;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    *index = 0;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        // `path` points into `match`, so the string is copied before the pattern is destroyed.
        FcPatternGetInteger(match, FC_INDEX, 0, index);
        FcPatternDestroy(match);
    }
    return file;
}

// Weights of the lower-case letters a-z and then the space, per thousand.
constexpr int kLetterWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                    56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

}  // namespace

// The weights add up to 1000, so dividing by 1000 gives a true average: if all 27 advances were
// 500 units, the result would be 500. Unscaled advances keep it independent of any size set on the
// face.
double platform::averageCharacterWidthUnits(FT_FaceRec_* face)
{
    double sum = 0;
    for (int i = 0; i < 27; ++i) {
        const FT_ULong code = i < 26 ? 'a' + i : ' ';
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE, &advance);
        sum += kLetterWeights[i] * static_cast<double>(advance);
    }
    return sum / 1000.0;
}

// Works out the em size from the font's height, then the horizontal stretch from its width, and
// sets both on the face. `cell` is written only on success.
FT_FaceRec_* platform::openGlyphFace(const HFONT__& font, GlyphCell* cell)
{
    if (!library()) {
        platform::reportFailure("glyph face: FreeType did not initialise");
        return nullptr;
    }
    int index = 0;
    const std::string file = matchFontFile(font, &index);
    if (file.empty()) {
        platform::reportFailure("glyph face: fontconfig has no scalable font for \"%s\"",
                                font.faceName.c_str());
        return nullptr;
    }
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Face(library(), file.c_str(), index, &face)) {
        platform::reportFailure("glyph face: FreeType cannot open face %d of %s (error %d)", index,
                                file.c_str(), error);
        return nullptr;
    }

    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    double ascent = face->ascender;
    double descent = -face->descender;
    // The Windows ascent and descent define the GDI cell height. A face without an OS/2 table
    // keeps the general ascender and descender read above.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    // Keeps the divisions by the cell height below from dividing by zero.
    if (ascent + descent <= 0) {
        ascent = unitsPerEm;
        descent = 0;
    }

    // A positive height is the cell (ascent plus descent), a negative one the em.
    double em;
    // With 2048 units per em, an ascent of 1854 and a descent of 434, a height of 16 gives an em
    // of 16 * 2048 / 2288, about 14.3 pixels. A height of -16 gives an em of exactly 16, and 0 is
    // treated as a cell of 16.
    if (font.height > 0)
        em = font.height * unitsPerEm / (ascent + descent);
    else if (font.height < 0)
        em = -font.height;
    else
        em = 16 * unitsPerEm / (ascent + descent);

    double scale = 1.0;
    const double averageUnits = averageCharacterWidthUnits(face);
    // Compares the width asked for with the natural average width at this em. An average of 1024
    // units out of 2048 at 16 pixels is 8 pixels, so a width of 10 gives a scale of 1.25. A width
    // of 0 keeps the face's own proportions.
    if (font.width > 0 && averageUnits > 0)
        scale = font.width / (averageUnits * em / unitsPerEm);

    // Sizes are in 64ths of a point, and at 72 dpi a point is one pixel, so an em of 16 pixels is
    // passed as 1024.
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(em * scale * 64)),
                     static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);

    cell->fontFile = file;
    cell->emPixels = em;
    cell->horizontalScale = scale;
    cell->ascentPixels = ascent * em / unitsPerEm;
    cell->descentPixels = descent * em / unitsPerEm;
    return face;
}

void platform::closeGlyphFace(FT_FaceRec_* face)
{
    if (face)
        FT_Done_Face(face);
}

// `out` is reset first, so a failure leaves an empty glyph. A character the face lacks maps to
// glyph 0, the face's missing-glyph shape, and is not a failure in itself.
bool platform::renderGlyph(FT_FaceRec_* face, unsigned long code, GlyphBitmap* out)
{
    *out = GlyphBitmap();
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    // Whole pixels, as GDI advances glyphs.
    out->advance = static_cast<float>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space has no pixels but still succeeds, with its advance set and `rows` empty.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return true;
    out->width = static_cast<int>(bitmap.width);
    out->height = static_cast<int>(bitmap.rows);
    out->xOrigin = static_cast<float>(-slot->bitmap_left);
    // Rows below the baseline: 12 rows with the top 9 above it give 3.
    out->yOrigin = static_cast<float>(static_cast<int>(bitmap.rows) - slot->bitmap_top);
    // glBitmap rows run bottom-up, each padded to 4 bytes; FreeType's run top-down.
    const int rowBytes = ((out->width + 7) / 8 + 3) / 4 * 4;
    const int sourceBytes = (out->width + 7) / 8;
    out->rows.assign(static_cast<size_t>(rowBytes) * bitmap.rows, 0);
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        // A glyph 10 pixels wide has 2 bytes of bits in a 4-byte row. Source row 0, the top, lands
        // in the last target row, and the padding stays zero.
        uint8_t* target = out->rows.data() + static_cast<size_t>(bitmap.rows - 1 - r) * rowBytes;
        for (int b = 0; b < sourceBytes; ++b)
            target[b] = source[b];
    }
    return true;
}
