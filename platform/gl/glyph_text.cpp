// The characters a frame draws with glyph lists.
#include "platform/gl/glyph_text.h"

#include "platform/gl/gl_device_context.h"

namespace platform {
namespace {

// A frame that is never swapped keeps no more than this.
constexpr size_t kDrawnTextLimit = 4096;

// Decodes element `i` of a glCallLists array. Signed types pass through GLint so that -1 becomes
// 0xFFFFFFFF, and adding it to a base of 1000 wraps round to 999. The multi-byte types put the
// high byte first: 1, 2 as GL_2_BYTES is 258.
GLuint listOffset(GLenum type, const unsigned char* bytes, GLsizei i, bool* known)
{
    *known = true;
    switch (type) {
    case GL_BYTE:
        return GLuint(GLint(reinterpret_cast<const GLbyte*>(bytes)[i]));
    case GL_UNSIGNED_BYTE:
        return bytes[i];
    case GL_SHORT:
        return GLuint(GLint(reinterpret_cast<const GLshort*>(bytes)[i]));
    case GL_UNSIGNED_SHORT:
        return reinterpret_cast<const GLushort*>(bytes)[i];
    case GL_INT:
        return GLuint(reinterpret_cast<const GLint*>(bytes)[i]);
    case GL_UNSIGNED_INT:
        return reinterpret_cast<const GLuint*>(bytes)[i];
    case GL_FLOAT:
        return GLuint(GLint(reinterpret_cast<const GLfloat*>(bytes)[i]));
    case GL_2_BYTES:
        return GLuint(bytes[2 * i]) << 8 | bytes[2 * i + 1];
    case GL_3_BYTES:
        return GLuint(bytes[3 * i]) << 16 | GLuint(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    case GL_4_BYTES:
        return GLuint(bytes[4 * i]) << 24 | GLuint(bytes[4 * i + 1]) << 16 |
               GLuint(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
    default:
        *known = false;
        return 0;
    }
}

}  // namespace

// Called by glCallLists before the real call, so the list base read here is the one the drawing
// will use. The early return also spares the GL queries when there is no window or no glyph list
// to match.
void noteCalledLists(GLsizei count, GLenum type, const void* lists)
{
    HDC dc = currentDeviceContext();
    HGLRC rc = currentRenderingContext();
    if (!dc || !dc->window || !rc || rc->glyphRanges.empty() || count <= 0 || !lists)
        return;
    // Inside glNewList the call is compiled, not drawn.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling != 0)
        return;
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    const std::string run = glyphText(rc->glyphRanges, GLuint(base), count, type, lists);
    // The 1 allows for the space. A run that does not fit is dropped whole: with 4000 characters
    // held, 95 more fit and 96 do not.
    if (run.empty() || dc->drawnText.size() + run.size() + 1 > kDrawnTextLimit)
        return;
    // Separate calls are separate pieces of text.
    if (!dc->drawnText.empty())
        dc->drawnText += ' ';
    dc->drawnText += run;
}

GLuint calledList(GLuint listBase, GLenum type, const void* lists, GLsizei i, bool* known)
{
    // GL adds the base to each offset in unsigned arithmetic.
    return listBase + listOffset(type, static_cast<const unsigned char*>(lists), i, known);
}

// Maps each list number back to its character through the first range that holds it; lists outside
// every range are skipped. An unknown element type gives an empty string.
std::string glyphText(const std::vector<GlyphRange>& ranges, GLuint listBase, GLsizei count,
                      GLenum type, const void* lists)
{
    std::string text;
    const auto* bytes = static_cast<const unsigned char*>(lists);
    for (GLsizei i = 0; bytes && i < count; ++i) {
        bool known = false;
        const GLuint list = calledList(listBase, type, bytes, i, &known);
        if (!known)
            return std::string();
        for (const GlyphRange& r : ranges) {
            // Subtracting after the first test avoids the overflow that `listBase + count` could
            // have. For a range at 1000 with 96 lists from character 32, list 1033 is character
            // 65, 'A'.
            if (list >= r.listBase && list - r.listBase < r.count) {
                const GLuint character = r.firstCharacter + (list - r.listBase);
                // Zero and codes above 255 do not fit the one-byte text and are left out.
                if (character > 0 && character < 256)
                    text += char(character);
                break;
            }
        }
    }
    return text;
}

// List numbers belong to a rendering context, so the range is kept with the current one; with none
// current it is dropped.
void addGlyphRange(const GlyphRange& range)
{
    if (HGLRC rc = currentRenderingContext())
        rc->glyphRanges.push_back(range);
}

// The swap empties the device context's text, so the next frame starts afresh.
std::string takeDrawnText(HDC dc)
{
    std::string text;
    if (dc)
        text.swap(dc->drawnText);
    return text;
}

}  // namespace platform
