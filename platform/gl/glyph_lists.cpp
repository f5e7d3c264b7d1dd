// wglUseFontBitmapsA: each character becomes a display list holding one
// glBitmap of its glyph, which also moves the raster position by its advance.
#include "platform/win32.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "platform/gl/gdi_objects.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/glyph_face.h"
#include "platform/gl/glyph_text.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"

namespace {

// glBitmap rows run bottom-up, each padded to 4 bytes; FreeType's run top-down.
std::vector<GLubyte> bottomUpRows(const FT_Bitmap& bitmap)
{
    const int rowBytes = ((static_cast<int>(bitmap.width) + 7) / 8 + 3) / 4 * 4;
    std::vector<GLubyte> rows(static_cast<size_t>(rowBytes) * bitmap.rows, 0);
    const int sourceBytes = (static_cast<int>(bitmap.width) + 7) / 8;
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        GLubyte* target = rows.data() + static_cast<size_t>(bitmap.rows - 1 - r) * rowBytes;
        for (int b = 0; b < sourceBytes; ++b)
            target[b] = source[b];
    }
    return rows;
}

void compileGlyph(FT_Face face, FT_ULong code, GLuint list)
{
    FT_UInt glyph = FT_Get_Char_Index(face, code);
    GLfloat advance = 0;
    bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) == 0 &&
                  FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0;
    glNewList(list, GL_COMPILE);
    if (loaded) {
        FT_GlyphSlot slot = face->glyph;
        // Whole pixels, as GDI advances glyphs.
        advance = static_cast<GLfloat>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            std::vector<GLubyte> rows = bottomUpRows(bitmap);
            glBitmap(static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows),
                     static_cast<GLfloat>(-slot->bitmap_left),
                     static_cast<GLfloat>(static_cast<int>(bitmap.rows) - slot->bitmap_top),
                     advance, 0, rows.data());
        } else {
            glBitmap(0, 0, 0, 0, advance, 0, nullptr);
        }
    }
    glEndList();
}

}  // namespace

BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (!dc) {
        platform::reportFailure("wglUseFontBitmapsA: no device context");
        return FALSE;
    }
    auto* font = dynamic_cast<HFONT__*>(dc->selectedObject);
    if (!font) {
        platform::reportFailure("wglUseFontBitmapsA: the device context has no font selected");
        return FALSE;
    }
    // The face says why when there is none.
    platform::GlyphCell cell;
    FT_Face face = platform::openGlyphFace(*font, &cell);
    if (!face)
        return FALSE;

    // Lists copy the bitmaps as unpacked now, so unpack them as laid out above.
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
