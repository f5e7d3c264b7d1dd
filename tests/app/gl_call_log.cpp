#include "tests/app/gl_call_log.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include "platform/gl/gl_device_context.h"

std::vector<DeletedLists>& deletedLists()
{
    static std::vector<DeletedLists> calls;
    return calls;
}

extern "C" void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range)
{
    deletedLists().push_back({list, range, platform::currentDeviceContext()});
    using Real = void(GLAPIENTRY*)(GLuint, GLsizei);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glDeleteLists"));
    if (real)
        real(list, range);
}
