// The WebGL layer's arithmetic against Mesa's GL and GLU in an offscreen
// context: the same matrices to the bit, the same sphere in the same
// triangles (GL's feedback mode reports those Mesa rasterises), the same
// mipmap sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "platform/gl/webgl/matrix.h"
#include "platform/gl/webgl/mipmaps.h"
#include "platform/gl/webgl/primitives.h"
#include "platform/gl/webgl/sphere_mesh.h"
#include "render/opengl.h"

namespace {

using platform::webgl::Matrix;

// Gives each test a fresh context that is already current, so its GL and GLU calls need no setup
// of their own. State that one test leaves in GL cannot reach the next.
class MesaContext : public testing::Test {
protected:
    void SetUp() override
    {
        dc = platform::createOffscreenDeviceContext(16, 16);
        ASSERT_NE(dc, nullptr) << "no offscreen OpenGL (EGL surfaceless)";
        PIXELFORMATDESCRIPTOR d = {};
        d.nSize = sizeof d;
        d.nVersion = 1;
        d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        d.iPixelType = PFD_TYPE_RGBA;
        d.cColorBits = 24;
        d.cDepthBits = 16;
        // The pixel format has to be set before wglCreateContext, and the context has to be
        // current before the first gl call. A fatal assertion at each step stops the test body
        // from running without a context.
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &d), &d));
        rc = wglCreateContext(dc);
        ASSERT_NE(rc, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc, rc));
    }
    void TearDown() override
    {
        // This also runs when SetUp stopped halfway, so each handle is checked. The context goes
        // first because it was made on dc.
        if (rc) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(rc);
        }
        if (dc)
            platform::releaseDeviceContext(dc);
    }
    HDC dc = nullptr;
    HGLRC rc = nullptr;
};

// GL writes 16 floats in column-major order straight into m.m. The layer's matrices must keep that
// same order for an element by element comparison to mean anything.
Matrix glMatrix(GLenum which)
{
    Matrix m;
    glGetFloatv(which, m.m);
    return m;
}

// Comparing bytes is stricter than ==, since it tells 0 from -0 and allows no rounding difference.
// EXPECT rather than ASSERT lets one run report every element that differs.
void expectSameBits(const Matrix& mine, const Matrix& mesa)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::memcmp(&mine.m[i], &mesa.m[i], sizeof(float)), 0)
            << "element " << i << ": " << mine.m[i] << " against Mesa's " << mesa.m[i];
}

// Eye and centre are doubles because gluLookAt takes doubles, while the angles, in degrees, and
// the atom's place go to GL as floats. Storing them in these types keeps an extra rounding out of
// the comparison.
struct ViewCase {
    double eye[3];
    double centre[3];
    float yaw;
    float pitch;
    float atom[3];
};

// The frame's modelview for an atom: the camera at either side, turned, at
// an atom's place.
const ViewCase kViews[] = {
    {{-35.35533905932737, 0, -35.35533905932738}, {0, 0, 0}, 0, 0, {0, 0, 0}},
    {{-35.35533905932737, 0, -35.35533905932738}, {0, 0, 0}, 40, 25, {1.25f, -0.75f, 3.5f}},
    {{24.748737341529164, 0, 24.74873734152917}, {0, 0, 0}, 317.5f, 12, {-2.5f, 4, 0.125f}},
    {{0, 0, 0}, {0.7071067811865475, 0, 0.7071067811865476}, 90, 180, {6, -1.5f, -3}},
};

// MesaContext already derives from testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class Matrices : public MesaContext, public testing::WithParamInterface<ViewCase> {};

// Floating-point products are not associative, so the same transforms grouped differently can end
// in different last bits. The layer's half therefore multiplies on the right, one step at a time,
// in the order of the GL calls.
TEST_P(Matrices, LookAtRotateAndTranslateAreMesasAndGlus)
{
    const ViewCase v = GetParam();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(v.eye[0], v.eye[1], v.eye[2], v.centre[0], v.centre[1], v.centre[2], 0, 1, 0);
    glRotatef(v.yaw, 0, 1, 0);
    glRotatef(v.pitch, 1, 0, 0);
    glTranslatef(v.atom[0], v.atom[1], v.atom[2]);

    // Stands for glLoadIdentity, so that the first multiplication has the same left operand on
    // both sides.
    Matrix m = platform::webgl::identityMatrix();
    m = platform::webgl::multiply(m, platform::webgl::lookAtRotation(v.eye[0], v.eye[1], v.eye[2],
                                                                     v.centre[0], v.centre[1],
                                                                     v.centre[2], 0, 1, 0));
    // gluLookAt is a rotation followed by a translation by the negated eye, so its one call
    // becomes two steps here. The eye is narrowed to float before it enters the product.
    m = platform::webgl::translated(m, float(-v.eye[0]), float(-v.eye[1]), float(-v.eye[2]));
    m = platform::webgl::multiply(m, platform::webgl::rotation(v.yaw, 0, 1, 0));
    m = platform::webgl::multiply(m, platform::webgl::rotation(v.pitch, 1, 0, 0));
    m = platform::webgl::translated(m, v.atom[0], v.atom[1], v.atom[2]);
    expectSameBits(m, glMatrix(GL_MODELVIEW_MATRIX));
}

INSTANTIATE_TEST_SUITE_P(Views, Matrices, testing::ValuesIn(kViews));

TEST_F(MesaContext, PerspectiveIsGlus)
{
    // The aspects cover a square, a window slightly taller than wide, a wide one and a very narrow
    // one, since the aspect scales only the x axis of the projection.
    for (const double aspect : {1.0, 525.0 / 530.0, 800.0 / 450.0, 0.25}) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, aspect, 0.5, 500.0);
        bool valid = false;
        // gluPerspective multiplies onto the current matrix instead of loading its own, so the
        // layer's matrix is multiplied onto an identity as well.
        const Matrix mine = platform::webgl::multiply(
            platform::webgl::identityMatrix(),
            platform::webgl::perspectiveMatrix(45.0, aspect, 0.5, 500.0, &valid));
        EXPECT_TRUE(valid);
        expectSameBits(mine, glMatrix(GL_PROJECTION_MATRIX));
    }
}

using Triangle = std::array<std::array<float, 3>, 3>;

// Corners are compared by position, so the same triangle started from another corner does not
// match. The small tolerance allows for the rounding of Mesa's viewport transform, which the
// caller imitates with plain additions and a halving.
bool near(const Triangle& a, const Triangle& b)
{
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(a[k][c] - b[k][c]) > 2e-6f)
                return false;
        }
    }
    return true;
}

TEST_F(MesaContext, GluSphereIsDrawnInTheTrianglesOfTheLayersSphereInTheirOrder)
{
    // Identity matrices and a 2×2 viewport: window x = object x + 1, and
    // window z = (object z + 1) / 2.
    glViewport(0, 0, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Culling happens before feedback is written, so with it on the triangles facing away would be
    // missing from the buffer.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // 65536 floats are ample: 1200 triangles at 11 values each take 13200.
    std::vector<GLfloat> feedback(1 << 16);
    glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
    // The buffer has to be given before feedback mode is entered, and GL reports an error
    // otherwise. From here until GL_RENDER, primitives are written to the buffer and no pixels are
    // drawn.
    glRenderMode(GL_FEEDBACK);
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluSphere(quadric, 0.75, 25, 25);
    gluDeleteQuadric(quadric);
    // Leaving feedback mode returns the number of values written, or a negative number if they did
    // not fit.
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0) << "the feedback buffer overflowed";

    std::vector<Triangle> mesa;
    // A triangle takes 11 values in GL_3D: the polygon token, the vertex count, then x, y and z
    // for three corners. The bound keeps a partial record at the end from being read.
    for (GLint i = 0; i + 11 <= used; i += 11) {
        // Checking the token and the count for each record shows that the walk is still in step. A
        // point, a line or a larger polygon would shift everything after it.
        ASSERT_EQ(feedback[i], GLfloat(GL_POLYGON_TOKEN)) << "at " << i;
        ASSERT_EQ(feedback[i + 1], 3.0f);
        Triangle t;
        for (int k = 0; k < 3; ++k)
            std::copy_n(&feedback[i + 2 + 3 * k], 3, t[k].begin());
        mesa.push_back(t);
    }

    const std::vector<platform::webgl::Vertex> vertices =
        platform::webgl::sphereTriangles(0.75, 25, 25);
    // 25 slices: two fans of 25 triangles and 23 strips of 50.
    ASSERT_EQ(vertices.size(), 3u * 1200u);
    ASSERT_EQ(mesa.size(), 1200u);
    // Both lists are walked by the same index, so the order of the triangles is tested along with
    // their shape. The test stops at the first difference, since one missing triangle would make
    // the later ones differ too.
    for (size_t i = 0; i < mesa.size(); ++i) {
        Triangle mine;
        for (int k = 0; k < 3; ++k) {
            const float* p = vertices[3 * i + k].position;
            mine[k] = {p[0] + 1, p[1] + 1, (p[2] + 1) / 2};
        }
        ASSERT_TRUE(near(mine, mesa[i])) << "triangle " << i << " first differs";
    }
}

TEST(Primitives, AQuadStripSharesTheDiagonalFromItsFirstToItsLastVertex)
{
    // Each vertex carries its own index as x, so the output can be read as a list of strip
    // indices.
    std::vector<platform::webgl::Vertex> strip(6);
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i].position[0] = float(i);
    std::vector<platform::webgl::Vertex> triangles;
    ASSERT_TRUE(platform::webgl::appendTriangles(GL_QUAD_STRIP, strip, &triangles));
    std::vector<float> order;
    for (const auto& v : triangles)
        order.push_back(v.position[0]);
    // The first quad has corners 0, 1, 3, 2 and becomes 2 0 3 and 0 1 3, which share the edge 0-3.
    // The second becomes 4 2 5 and 2 3 5, which share 2-5. Another diagonal would cover the same
    // flat quad but interpolate colours and normals differently.
    EXPECT_EQ(order, (std::vector<float>{2, 0, 3, 0, 1, 3, 4, 2, 5, 2, 3, 5}));
}

struct MipmapCase {
    int width;
    int height;
};

class Mipmaps : public MesaContext, public testing::WithParamInterface<MipmapCase> {};

TEST_P(Mipmaps, TheLevelsHaveGlusSizes)
{
    const MipmapCase c = GetParam();
    // Rows are padded to a multiple of 4 bytes: a width of 525 needs 1575 bytes and gets 1576, and
    // a width of 1 needs 3 and gets 4.
    const int rowBytes = (c.width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> image(size_t(rowBytes) * c.height, 128);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The unpack alignment must agree with rowBytes, or GLU would read rows from the wrong offsets
    // and could run past the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, c.width, c.height, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                                image.data()),
              0);
    const auto levels =
        platform::webgl::mipmapLevels(c.width, c.height, 3, true, 4, 16384, image.data());
    // The loop goes one level past the layer's last. GL reports a width of 0 for a level that was
    // never defined, so a GLU chain that is longer shows up there, and one that is shorter fails
    // the size checks before it.
    for (size_t level = 0; level <= levels.size(); ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, GLint(level), GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, GLint(level), GL_TEXTURE_HEIGHT, &height);
        if (level == levels.size()) {
            EXPECT_EQ(width, 0) << "GLU builds more levels than the layer";
            break;
        }
        EXPECT_EQ(levels[level].width, width) << "level " << level;
        EXPECT_EQ(levels[level].height, height) << "level " << level;
    }
    glDeleteTextures(1, &texture);
}

// The room's two bitmaps, and sides GLU rounds down and up.
INSTANTIATE_TEST_SUITE_P(Sizes, Mipmaps,
                         testing::Values(MipmapCase{525, 530}, MipmapCase{507, 512},
                                         MipmapCase{3, 5}, MipmapCase{1, 1}, MipmapCase{96, 40}));

}  // namespace

namespace {

// Following each index must give back the very bytes of the original corner, in the original
// order. Merging vertices that are merely close would fail here.
TEST(Primitives, IndexedTrianglesAreTheTrianglesToTheBit)
{
    const std::vector<platform::webgl::Vertex> triangles =
        platform::webgl::sphereTriangles(1.0, 25, 25);
    std::vector<platform::webgl::Vertex> vertices;
    std::vector<uint16_t> indices;
    ASSERT_TRUE(platform::webgl::indexTriangles(triangles, &vertices, &indices));
    ASSERT_EQ(indices.size(), triangles.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        // Fatal, because the next line would otherwise read outside vertices.
        ASSERT_LT(indices[i], vertices.size());
        EXPECT_EQ(std::memcmp(&vertices[indices[i]], &triangles[i], sizeof triangles[i]), 0)
            << "vertex " << i;
    }
    // Each vertex of the sphere's rings is shared by up to six triangles.
    EXPECT_LT(vertices.size() * 4, triangles.size());
}

}  // namespace
