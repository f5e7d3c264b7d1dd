// The program calls OpenGL's own glCallLists; this one sees which glyphs are
// drawn and hands the call on to the GL library.
#include <GL/gl.h>
#include <dlfcn.h>

#include "platform/gl/glyph_text.h"

extern "C" void GLAPIENTRY glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    platform::noteCalledLists(count, type, lists);
    using Real = void(GLAPIENTRY*)(GLsizei, GLenum, const GLvoid*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glCallLists"));
    if (real)
        real(count, type, lists);
}
