#include "tests/support/pixel_probe.h"

#include "render/opengl.h"

Rgb pixelAt(int x, int y)
{
    GLubyte p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return {p[0], p[1], p[2]};
}
