// OpenGL 1.1 and GLU, plus the two enumerants of OpenGL 1.2 the textures use,
// which a 1.1 header does not define.
#pragma once

#include "platform/win32.h"

#include <GL/gl.h>
#include <GL/glu.h>

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
