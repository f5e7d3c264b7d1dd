// The face and size behind a GDI font: fontconfig picks the face for the
// family and weight, and the font's height and width are read as GDI reads
// them (cell height, average character width).
#pragma once

#include <string>

struct FT_FaceRec_;
struct HFONT__;

namespace platform {

struct GlyphBitmap;

struct GlyphCell {
    std::string fontFile;
    double emPixels = 0;         // vertical pixels per em
    double horizontalScale = 1;  // horizontal stretch that gives the width asked
    double ascentPixels = 0;     // winAscent at that size
    double descentPixels = 0;    // winDescent at that size
};

// The weighted average advance of a-z and space, in font units: the average
// character width GDI matches a font's requested width against.
double averageCharacterWidthUnits(FT_FaceRec_* face);

// Opens and sizes the face for the font; null if no face can be found. The
// caller frees it with closeGlyphFace.
FT_FaceRec_* openGlyphFace(const HFONT__& font, GlyphCell* cell);
void closeGlyphFace(FT_FaceRec_* face);

// The character's glyph in one-bit pixels, hinted for them, as
// wglUseFontBitmapsA draws it; false if the face cannot render it.
bool renderGlyph(FT_FaceRec_* face, unsigned long code, GlyphBitmap* out);

}  // namespace platform
