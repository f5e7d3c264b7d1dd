// The text a window's frame draws with the glyph lists of wglUseFontBitmapsA.
// The layer made those lists, so it knows which character each one draws; a
// screen reader learns from it what the picture says, as it learns the text
// that GDI draws on Windows.
#pragma once

#include <GL/gl.h>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"

namespace platform {

// Lists listBase .. listBase + count − 1 draw characters first .. first + count − 1.
struct GlyphRange {
    GLuint listBase = 0;
    GLuint count = 0;
    GLuint firstCharacter = 0;
};

// The characters that glCallLists(count, type, lists) draws with the list base
// `listBase`; lists that draw no glyph of `ranges` add nothing, and a type
// glCallLists does not take gives an empty text.
std::string glyphText(const std::vector<GlyphRange>& ranges, GLuint listBase, GLsizei count,
                      GLenum type, const void* lists);

// The list that glCallLists(…, type, lists) calls i-th with the list base
// `listBase`; *known is false for a type glCallLists does not take.
GLuint calledList(GLuint listBase, GLenum type, const void* lists, GLsizei i, bool* known);

// glCallLists calls this before it draws, outside glNewList: the glyphs it
// draws on a window's device context are added to the frame's text.
void noteCalledLists(GLsizei count, GLenum type, const void* lists);

// wglUseFontBitmapsA records the lists it built in the current rendering context.
void addGlyphRange(const GlyphRange& range);

// The desktop builds define glCallLists themselves (glyph_call_lists.cpp),
// to see the glyphs drawn, and call the GL library's own through this: the
// library's function `name`, past theirs. When the library has none the
// process ends, saying so on stderr, rather than draw no text without a word.
void* nextGlFunction(const char* name);

// What the frame drawn on a window's device context since its last swap says;
// SwapBuffers takes it.
std::string takeDrawnText(HDC dc);

}  // namespace platform
