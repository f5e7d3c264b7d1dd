// The GLU calls the program makes, over the layer's own GL.
#include <GL/gl.h>
#include <GL/glu.h>
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/gl/webgl/fixed_function_context.h"
#include "platform/gl/webgl/matrix.h"
#include "platform/gl/webgl/mipmaps.h"
#include "platform/gl/webgl/pipeline.h"
#include "platform/gl/webgl/sphere_mesh.h"
#include "platform/system/diagnostics.h"

struct GLUquadric {
    GLenum drawStyle = GLU_FILL;
};

namespace {

// Radii that round to the same float share a key. The radius's bits fill the upper 32, slices the
// next 16 and stacks the lowest 16, so 16 slices and 12 stacks give a low word of 0x0010000C.
uint64_t sphereKey(double radius, int slices, int stacks)
{
    const float r = static_cast<float>(radius);
    uint32_t bits = 0;
    std::memcpy(&bits, &r, sizeof bits);
    return uint64_t(bits) << 32 | uint64_t(uint16_t(slices)) << 16 | uint16_t(stacks);
}

}  // namespace

extern "C" {

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    bool valid = false;
    const platform::webgl::Matrix m =
        platform::webgl::perspectiveMatrix(fovy, aspect, zNear, zFar, &valid);
    // Without this test an invalid volume would still multiply; with it the current matrix stays
    // as it was.
    if (valid)
        glMultMatrixf(m.m);
}

void GLAPIENTRY gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX,
                          GLdouble centreY, GLdouble centreZ, GLdouble upX, GLdouble upY,
                          GLdouble upZ)
{
    const platform::webgl::Matrix m =
        platform::webgl::lookAtRotation(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
    // The rotation goes on first, then the translation, so a vertex is moved by minus the eye
    // before it is turned.
    glMultMatrixf(m.m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

GLUquadric* GLAPIENTRY gluNewQuadric()
{
    // Running out of memory gives null instead of an exception crossing the C interface.
    return new (std::nothrow) GLUquadric;
}

void GLAPIENTRY gluDeleteQuadric(GLUquadric* quadric)
{
    delete quadric;
}

void GLAPIENTRY gluQuadricDrawStyle(GLUquadric* quadric, GLenum drawStyle)
{
    if (quadric)
        quadric->drawStyle = drawStyle;
}

void GLAPIENTRY gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks)
{
    platform::webgl::FixedFunctionContext* c = platform::webgl::currentContext();
    if (!quadric || !c)
        return;
    if (quadric->drawStyle != GLU_FILL) {
        // The report is made once per run, since a program may ask for such a sphere every frame.
        static bool reported = false;
        if (!reported)
            platform::reportFailure("WebGL layer: gluSphere draws only filled spheres");
        reported = true;
        return;
    }
    // The batch keeps a pointer to this entry until flushSpheres, so it must not move or go away
    // while spheres are queued.
    platform::webgl::SphereBuffer& sphere = c->spheres[sphereKey(radius, slices, stacks)];
    // A mesh that has its vertex array is just queued again; the triangles are computed on first
    // use.
    if (sphere.vertexArray) {
        platform::webgl::drawSphere(c, &sphere, nullptr);
        return;
    }
    const std::vector<platform::webgl::Vertex> triangles =
        platform::webgl::sphereTriangles(radius, slices, stacks);
    platform::webgl::drawSphere(c, &sphere, &triangles);
}

GLint GLAPIENTRY gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                                   GLenum format, GLenum type, const void* data)
{
    platform::webgl::FixedFunctionContext* c = platform::webgl::currentContext();
    if (!c)
        return GLU_INVALID_OPERATION;
    if (width < 1 || height < 1)
        return GLU_INVALID_VALUE;
    const bool bgr = format == GL_BGR;
    if (target != GL_TEXTURE_2D || (format != GL_RGB && !bgr) || type != GL_UNSIGNED_BYTE ||
        (components != 3 && components != GL_RGB && components != GL_RGB8)) {
        platform::reportFailure("WebGL layer: gluBuild2DMipmaps builds only 8-bit RGB or BGR "
                                "images into RGB textures");
        return GLU_INVALID_ENUM;
    }
    // Queued spheres are drawn now, because they must be textured with the image as it was before
    // this upload.
    platform::webgl::flushSpheres(c);
    GLint maxSize = 0;
    // maxSize stays 0 if the query sets nothing, and 2048 then serves as the limit.
    emscripten_glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::vector<platform::webgl::MipmapLevel> levels = platform::webgl::mipmapLevels(
        width, height, 3, bgr, c->unpack.alignment, maxSize > 0 ? maxSize : 2048,
        static_cast<const uint8_t*>(data));
    for (size_t level = 0; level < levels.size(); ++level) {
        const platform::webgl::MipmapLevel& l = levels[level];
        // The levels are RGB already, BGR having been swapped by mipmapLevels. Their rows have no
        // padding, which relies on the unpack alignment of 1 set by createPipeline: a row 2 wide
        // is 6 bytes, not 8.
        emscripten_glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGB8, l.width, l.height, 0, GL_RGB,
                                GL_UNSIGNED_BYTE, l.rgb.data());
    }
    return 0;
}

}  // extern "C"
