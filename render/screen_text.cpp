// Text drawn at a window pixel with the font's glyph lists.
#include "render/screen_text.h"

#include <cstdarg>

#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/screen_text_format.h"

void printAt(int x, int y, const char* format, ...)
{
    // A zero-size viewport at (x - 1, y - 1) takes the origin of identity
    // matrices to exactly that window pixel, whatever the scene's viewport.
    glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(x - 1, y - 1, 0, 0);
    glRasterPos4f(0, 0, 0, 1);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();

    if (!format)
        return;

    char text[kScreenTextBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = formatScreenText(text, sizeof text, format, arguments);
    va_end(arguments);

    glPushAttrib(GL_LIST_BIT);
    glListBase(graphicsContext.fontListBase - 32);
    // Where Windows does not run the program, the platform layer's own
    // glCallLists takes this call: it notes the characters for screen readers
    // and hands the call on to OpenGL's, and ends the program, saying so, when
    // OpenGL has none.
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
