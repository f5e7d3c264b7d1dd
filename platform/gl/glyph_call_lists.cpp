// The desktop builds' glCallLists: it sees which glyphs are drawn and hands
// the call on to the GL library's own.
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "platform/gl/glyph_text.h"

void* platform::nextGlFunction(const char* name)
{
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        const char* reason = dlerror();
        fprintf(stderr, "kelvarin: the GL library's %s cannot be found (%s)\n", name,
                reason ? reason : "not loaded");
        abort();
    }
    return function;
}

extern "C" void GLAPIENTRY glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    platform::noteCalledLists(count, type, lists);
    using Real = void(GLAPIENTRY*)(GLsizei, GLenum, const GLvoid*);
    static const Real real = reinterpret_cast<Real>(platform::nextGlFunction("glCallLists"));
    real(count, type, lists);
}
