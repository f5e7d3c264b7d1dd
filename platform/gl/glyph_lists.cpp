// wglUseFontBitmapsA: each character becomes a display list holding one
// glBitmap of its glyph, which also moves the raster position by its advance.
#include "platform/win32.h"

#include <GL/gl.h>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/glyph_bitmap.h"
#include "platform/gl/glyph_face.h"
#include "platform/gl/glyph_text.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"

namespace {

void compileGlyph(FT_FaceRec_* face, unsigned long code, GLuint list)
{
    platform::GlyphBitmap glyph;
    const bool loaded = platform::renderGlyph(face, code, &glyph);
    glNewList(list, GL_COMPILE);
    if (loaded) {
        glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.advance, 0,
                 glyph.rows.empty() ? nullptr : glyph.rows.data());
    }
    glEndList();
}

}  // namespace

BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    HFONT__* font = platform::fontForGlyphLists(dc);
    if (!font)
        return FALSE;
    // The face says why when there is none.
    platform::GlyphCell cell;
    FT_FaceRec_* face = platform::openGlyphFace(*font, &cell);
    if (!face)
        return FALSE;

    // Lists copy the bitmaps as unpacked now, so unpack them as GlyphBitmap lays them out.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (DWORD i = 0; i < count; ++i)
        compileGlyph(face, first + i, listBase + i);
    glPopClientAttrib();
    platform::addGlyphRange({GLuint(listBase), GLuint(count), GLuint(first)});

    platform::closeGlyphFace(face);
    platform::markTimeline("glyph lists built");
    return TRUE;
}
