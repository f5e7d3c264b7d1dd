// wglUseFontBitmapsA in the browser: the lists hold the glyphs of the table
// rasterised at build time, so the label has the Linux build's pixels at
// the display scales the table has, and the nearest size elsewhere.
#include <GL/gl.h>

#include <cstring>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/glyph_text.h"
#include "platform/gl/webgl/glyph_set_choice.h"
#include "platform/gl/webgl/glyph_table.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"
#include "platform/win32.h"

namespace {

void compileGlyph(const platform::webgl::GlyphTableSet& set, DWORD code, GLuint list)
{
    // The list is opened before the range test, so a character outside the table still replaces
    // whatever the list held with an empty one.
    glNewList(list, GL_COMPILE);
    const int index = int(code) - platform::webgl::kGlyphTableFirst;
    if (index >= 0 && index < platform::webgl::kGlyphTableCount) {
        const platform::webgl::GlyphTableEntry& g = set.glyphs[index];
        // GL unpacks the bits while the list compiles, under the pixel-store state that
        // wglUseFontBitmapsA sets before its loop. A glyph of no width passes null but still moves
        // the raster position by its advance, as a space must.
        glBitmap(g.width, g.height, g.xOrigin, g.yOrigin, g.advance, 0,
                 g.width > 0 ? set.bits + g.offset : nullptr);
    }
    glEndList();
}

}  // namespace

BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    HFONT__* font = platform::fontForGlyphLists(dc);
    if (!font)
        return FALSE;
    using platform::webgl::kGlyphTableSets;
    const platform::webgl::GlyphSetChoice choice = platform::webgl::chooseGlyphSet(
        kGlyphTableSets, platform::webgl::kGlyphTableSetCount, font->height, font->width,
        font->weight, font->italic, font->faceName);
    // Used only in the refusal message, where the first set speaks for the table's face and
    // weight.
    const platform::webgl::GlyphTableFont& t = kGlyphTableSets[0].font;
    if (choice.index < 0) {
        platform::reportFailure("wglUseFontBitmapsA: the page has the glyphs of \"%s\" "
                                "weight %d only (asked: \"%s\" %dx%d weight %d%s)",
                                t.faceName, t.weight, font->faceName.c_str(), font->height,
                                font->width, font->weight, font->italic ? " italic" : "");
        return FALSE;
    }
    const platform::webgl::GlyphTableSet& set = kGlyphTableSets[choice.index];
    // Static, so the notice comes once per run however many inexact sizes are asked for. The call
    // itself goes on and succeeds with the nearest set.
    static bool reportedNearest = false;
    if (!choice.exact && !reportedNearest) {
        reportedNearest = true;
        platform::reportFailure("WebGL layer: the page has no glyphs of \"%s\" at %dx%d; the "
                                "label is drawn at the nearest it has, %dx%d",
                                font->faceName.c_str(), font->height, font->width, set.font.height,
                                set.font.width);
    }
    // Characters past the table's get empty lists, as a font without them would.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Glyph rows are read as whole bytes with the highest bit leftmost: a glyph 10 pixels wide
    // takes 2 bytes a row, where GL's default alignment of 4 would step 4 bytes and garble it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    // List listBase + i draws character first + i: with first 32 and listBase 1000, character 65
    // lands in list 1033.
    for (DWORD i = 0; i < count; ++i)
        compileGlyph(set, first + i, listBase + i);
    glPopClientAttrib();
    platform::addGlyphRange({GLuint(listBase), GLuint(count), GLuint(first)});
    platform::markTimeline("glyph lists built");
    return TRUE;
}
