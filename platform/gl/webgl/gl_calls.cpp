// The OpenGL 1.1 entry points the program calls, on the current context of
// the layer. Calls with no current context do nothing, as GL leaves them
// undefined.
#include <GL/gl.h>
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cmath>
#include <cstring>

#include "platform/gl/glyph_text.h"
#include "platform/gl/webgl/fixed_function_context.h"
#include "platform/gl/webgl/pipeline.h"
#include "platform/gl/webgl/surface_size.h"
#include "platform/system/diagnostics.h"

using platform::webgl::BitmapCommand;
using platform::webgl::FixedFunctionContext;
using platform::webgl::Matrix;

namespace {

// Both stacks hold as many matrices as Mesa's.
constexpr size_t kStackDepth = 32;

// Null when no context is current; each caller checks for that before it touches any state.
FixedFunctionContext* context()
{
    return platform::webgl::currentContext();
}

// Each call site passes its own static flag, so one kind of unsupported call is reported once per
// run and not on every frame.
void reportOnce(bool* reported, const char* what)
{
    if (*reported)
        return;
    *reported = true;
    platform::reportFailure("WebGL layer: %s", what);
}

// Null for a capability the layer does not keep. The pointer leads into the context, so the caller
// sets the state through it.
bool* flagFor(FixedFunctionContext* c, GLenum cap)
{
    switch (cap) {
    case GL_LIGHTING:
        return &c->lighting;
    case GL_LIGHT0:
        return &c->light0;
    case GL_COLOR_MATERIAL:
        return &c->colourMaterial;
    case GL_CULL_FACE:
        return &c->cullFace;
    case GL_DEPTH_TEST:
        return &c->depthTest;
    case GL_TEXTURE_2D:
        return &c->texture2D;
    default:
        return nullptr;
    }
}

// Spheres waiting to be drawn are drawn before anything they depend on changes.
void flush(FixedFunctionContext* c)
{
    platform::webgl::flushSpheres(c);
}

void setCapability(GLenum cap, bool on)
{
    FixedFunctionContext* c = context();
    if (!c)
        return;
    // Batched spheres were asked for under the old state, so they are drawn before the flag
    // changes.
    flush(c);
    bool* flag = flagFor(c, cap);
    if (!flag) {
        static bool reported = false;
        reportOnce(&reported, "glEnable/glDisable of a capability the program does not use");
        return;
    }
    *flag = on;
    // Only these two exist in WebGL 2. Lighting, colour material and texturing are fixed-function
    // state that WebGL would reject, so they stay as flags in the context.
    if (cap == GL_CULL_FACE || cap == GL_DEPTH_TEST)
        on ? emscripten_glEnable(cap) : emscripten_glDisable(cap);
}

// The current matrix is the left operand, as GL defines it: the newest transform is the first to
// reach a vertex. No flush is needed, because each batched sphere carries its own matrices.
void multiplyTop(const Matrix& m)
{
    if (FixedFunctionContext* c = context())
        c->top() = platform::webgl::multiply(c->top(), m);
}

// glBitmap's bits as one byte per pixel, rows bottom-up, read as the unpack
// state says.
std::vector<uint8_t> unpackBitmap(const platform::webgl::PixelStore& store, int width, int height,
                                  const GLubyte* bits)
{
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    // Null bits give a mask of the full size with nothing set, so the bitmap draws nothing but can
    // still move the raster position.
    if (!bits)
        return mask;
    // A row length of 0 means that the rows in memory are as wide as the bitmap.
    const int rowPixels = store.rowLength > 0 ? store.rowLength : width;
    const int rowBytes = (rowPixels + 7) / 8;
    const int alignment = store.alignment > 0 ? store.alignment : 1;
    // Rounds the row up to the alignment: 10 pixels take 2 bytes, which become a stride of 4 with
    // alignment 4 and stay 2 with alignment 1.
    const int stride = (rowBytes + alignment - 1) / alignment * alignment;
    for (int row = 0; row < height; ++row) {
        const GLubyte* source = bits + static_cast<size_t>(row + store.skipRows) * stride;
        for (int column = 0; column < width; ++column) {
            // Skipped pixels are counted in bits, so a row may start in the middle of a byte: with
            // 3 skipped, column 6 is bit 9, which is in the second byte.
            const int bit = column + store.skipPixels;
            const GLubyte byte = source[bit / 8];
            // By default the leftmost pixel is the highest bit, so bit 9 of a row is read with a
            // shift of 6; with lsbFirst the shift is 1.
            const int shift = store.lsbFirst ? bit % 8 : 7 - bit % 8;
            mask[static_cast<size_t>(row) * width + column] = (byte >> shift) & 1 ? 255 : 0;
        }
    }
    return mask;
}

// Draws one bitmap at the raster position and then advances it, which is how a run of glyphs is
// laid out. At an invalid position it neither draws nor moves, as GL requires.
void runBitmap(FixedFunctionContext* c, BitmapCommand* bitmap)
{
    if (!c->rasterValid)
        return;
    // Rounds down after the origin is taken off: a raster x of 100.5 and an origin of 2 put the
    // left edge at 98. The fraction stays in the raster position, so an xMove of 9 leads to 109.5
    // and rounding does not add up along a line.
    const int x = static_cast<int>(std::floor(c->rasterPosition[0] - bitmap->xOrigin));
    const int y = static_cast<int>(std::floor(c->rasterPosition[1] - bitmap->yOrigin));
    // Takes the bitmap by pointer because the first draw stores its texture there for later ones.
    platform::webgl::drawBitmap(c, bitmap, x, y);
    c->rasterPosition[0] += bitmap->xMove;
    c->rasterPosition[1] += bitmap->yMove;
}

// Frees the textures the bitmaps gained when drawn; the vector knows them only as numbers and
// would not release them. A texture of 0 means the bitmap was never drawn.
void deleteList(platform::webgl::DisplayList* list)
{
    for (BitmapCommand& b : list->bitmaps) {
        if (b.texture)
            emscripten_glDeleteTextures(1, &b.texture);
    }
    list->bitmaps.clear();
}

}  // namespace

extern "C" {

void GLAPIENTRY glEnable(GLenum cap)
{
    setCapability(cap, true);
}

void GLAPIENTRY glDisable(GLenum cap)
{
    setCapability(cap, false);
}

void GLAPIENTRY glCullFace(GLenum mode)
{
    if (FixedFunctionContext* c = context()) {
        // The waiting spheres must be drawn with the cull mode that held when they were asked for.
        flush(c);
        c->cullMode = mode;
        emscripten_glCullFace(mode);
    }
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    if (context())
        emscripten_glClearColor(red, green, blue, alpha);
}

void GLAPIENTRY glClearDepth(GLclampd depth)
{
    if (context())
        emscripten_glClearDepthf(static_cast<GLfloat>(depth));
}

void GLAPIENTRY glClear(GLbitfield mask)
{
    FixedFunctionContext* c = context();
    if (!c)
        return;
    // Must come before the fit and the clear, so that earlier spheres do not appear on top of the
    // new frame.
    flush(c);
    // A frame starts here: the framebuffer follows the canvas's size.
    int width = 0, height = 0;
    platform::webgl::surfaceSize(c, &width, &height);
    platform::webgl::fitFramebuffer(c->pipeline.get(), width, height, c->depthBits);
    // Passes on only the two buffers the layer handles; other bits GL 1.1 allows, such as the
    // accumulation buffer, would make WebGL reject the whole call.
    emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    FixedFunctionContext* c = context();
    if (!c || width < 0 || height < 0)
        return;
    // Waiting spheres belong to the old viewport. The copy kept below serves glRasterPos4f,
    // glPushAttrib and glGetIntegerv without asking WebGL.
    flush(c);
    c->viewport[0] = x;
    c->viewport[1] = y;
    c->viewport[2] = width;
    c->viewport[3] = height;
    emscripten_glViewport(x, y, width, height);
}

void GLAPIENTRY glMatrixMode(GLenum mode)
{
    if (FixedFunctionContext* c = context()) {
        // Any other mode is ignored, so the matrix calls keep working on the stack chosen before.
        if (mode == GL_MODELVIEW || mode == GL_PROJECTION || mode == GL_TEXTURE)
            c->matrixMode = mode;
    }
}

void GLAPIENTRY glLoadIdentity()
{
    if (FixedFunctionContext* c = context())
        c->top() = platform::webgl::identityMatrix();
}

void GLAPIENTRY glPushMatrix()
{
    if (FixedFunctionContext* c = context()) {
        std::vector<Matrix>& stack = c->stack();
        // A push onto a full stack is ignored, leaving the matrix on top as it was.
        if (stack.size() < kStackDepth)
            stack.push_back(stack.back());
    }
}

void GLAPIENTRY glPopMatrix()
{
    if (FixedFunctionContext* c = context()) {
        std::vector<Matrix>& stack = c->stack();
        // The bottom matrix stays, since top() and the drawing code read back() without checking
        // for an empty stack.
        if (stack.size() > 1)
            stack.pop_back();
    }
}

void GLAPIENTRY glMultMatrixf(const GLfloat* m)
{
    Matrix matrix;
    std::memcpy(matrix.m, m, sizeof matrix.m);
    multiplyTop(matrix);
}

void GLAPIENTRY glMultMatrixd(const GLdouble* m)
{
    multiplyTop(platform::webgl::fromDoubles(m));
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    multiplyTop(platform::webgl::rotation(angle, x, y, z));
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (FixedFunctionContext* c = context())
        c->top() = platform::webgl::translated(c->top(), x, y, z);
}

void GLAPIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    glTranslatef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

// Sets the current colour, which later vertices and glRasterPos4f take. Bytes map to 0 to 1, so 51
// becomes 0.2, and alpha becomes 1 as GL sets it for three-component colours.
void GLAPIENTRY glColor3ub(GLubyte red, GLubyte green, GLubyte blue)
{
    if (FixedFunctionContext* c = context()) {
        float* colour = c->recorder.current.colour;
        colour[0] = red / 255.0f;
        colour[1] = green / 255.0f;
        colour[2] = blue / 255.0f;
        colour[3] = 1.0f;
    }
}

void GLAPIENTRY glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (FixedFunctionContext* c = context()) {
        float* normal = c->recorder.current.normal;
        normal[0] = x;
        normal[1] = y;
        normal[2] = z;
    }
}

void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t)
{
    if (FixedFunctionContext* c = context()) {
        c->recorder.current.texCoord[0] = s;
        c->recorder.current.texCoord[1] = t;
    }
}

void GLAPIENTRY glBegin(GLenum mode)
{
    if (FixedFunctionContext* c = context()) {
        // A glBegin inside another is ignored, so the primitive already being recorded goes on.
        if (!c->recorder.inside)
            c->recorder.begin(mode);
    }
}

void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (FixedFunctionContext* c = context()) {
        if (c->recorder.inside)
            c->recorder.vertex(x, y, z);
    }
}

// Nothing is drawn until here: the recorder turns the collected vertices into triangles, which are
// then drawn together.
void GLAPIENTRY glEnd()
{
    FixedFunctionContext* c = context();
    if (!c || !c->recorder.inside)
        return;
    // Empties the reused vector but keeps its memory, so a program that draws many small
    // primitives does not allocate for each.
    c->triangles.clear();
    if (!c->recorder.end(&c->triangles)) {
        static bool reported = false;
        reportOnce(&reported, "glBegin with a primitive the layer does not draw");
        return;
    }
    platform::webgl::drawTriangles(c, c->triangles);
}

// Takes the point through modelview, projection, clip test and viewport at once, so later matrix
// or viewport changes do not move it. A point that is clipped leaves the old position and colour
// in place, but marked invalid.
void GLAPIENTRY glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    FixedFunctionContext* c = context();
    if (!c)
        return;
    const float object[4] = {x, y, z, w};
    float eye[4], clip[4];
    // Uses the two stacks by name and not top(), since the matrix mode may select another one.
    platform::webgl::transform(c->modelview.back(), object, eye);
    platform::webgl::transform(c->projection.back(), eye, clip);
    c->rasterValid = true;
    for (int i = 0; i < 3; ++i) {
        // A negative w fails this for any coordinate, because the range from -w to w is then
        // empty; points behind the viewer are thus invalid as well.
        if (clip[i] < -clip[3] || clip[i] > clip[3])
            c->rasterValid = false;
    }
    // With w of 0 the test above still passes when x, y and z are all 0, so this guards the
    // divisions below.
    if (!c->rasterValid || clip[3] == 0.0f) {
        c->rasterValid = false;
        return;
    }
    // Window coordinates as the viewport maps them, with the default depth range.
    const float halfWidth = c->viewport[2] / 2.0f;
    const float halfHeight = c->viewport[3] / 2.0f;
    // For a viewport 800 wide starting at 0, a clip x of 1 with w of 2 gives 0.5 * 400 + 400 =
    // 600.
    c->rasterPosition[0] = clip[0] / clip[3] * halfWidth + (c->viewport[0] + halfWidth);
    c->rasterPosition[1] = clip[1] / clip[3] * halfHeight + (c->viewport[1] + halfHeight);
    // Maps depth from the range -1 to 1 onto 0 to 1.
    c->rasterPosition[2] = clip[2] / clip[3] * 0.5f + 0.5f;
    c->rasterPosition[3] = clip[3];
    // GL fixes the colour of a bitmap when the raster position is set, so a colour change after
    // this call does not affect the text drawn from it.
    platform::webgl::litColour(*c, c->recorder.current.colour, c->recorder.current.normal,
                               c->rasterColour);
}

void GLAPIENTRY glBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin,
                         GLfloat xMove, GLfloat yMove, const GLubyte* bits)
{
    FixedFunctionContext* c = context();
    if (!c || width < 0 || height < 0)
        return;
    BitmapCommand bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.xOrigin = xOrigin;
    bitmap.yOrigin = yOrigin;
    bitmap.xMove = xMove;
    bitmap.yMove = yMove;
    // Unpacked at the call, even for a display list: GL applies the pixel storage of that moment,
    // and the program may free or change its bits afterwards.
    bitmap.mask = unpackBitmap(c->unpack, width, height, bits);
    if (c->compilingList) {
        // The list gets a copy made before any drawing, so its texture is still 0 and it never
        // shares the one that is deleted below.
        c->compiling.bitmaps.push_back(bitmap);
        if (c->compileMode != GL_COMPILE_AND_EXECUTE)
            return;
    }
    runBitmap(c, &bitmap);
    // This bitmap is gone after the call, so a texture made to draw it must go too.
    if (bitmap.texture)
        emscripten_glDeleteTextures(1, &bitmap.texture);
}

// Hands out a run of consecutive names, as glyph lists need: with nextList at 1, a range of 256
// returns 1 and the next call returns 257. Names of deleted lists are not given out again. Returns
// 0 on failure, which is never a valid list.
GLuint GLAPIENTRY glGenLists(GLsizei range)
{
    FixedFunctionContext* c = context();
    if (!c || range <= 0)
        return 0;
    const GLuint first = c->nextList;
    c->nextList += GLuint(range);
    return first;
}

void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range)
{
    FixedFunctionContext* c = context();
    if (!c || range < 0)
        return;
    for (GLsizei i = 0; i < range; ++i) {
        auto found = c->lists.find(list + GLuint(i));
        // GL ignores names in the range that have no list.
        if (found == c->lists.end())
            continue;
        // Must come before the erase, which would lose the texture names.
        deleteList(&found->second);
        c->lists.erase(found);
    }
}

// List 0 is refused because a compilingList of 0 means that none is being built. Lists do not
// nest, so a second glNewList before glEndList is ignored.
void GLAPIENTRY glNewList(GLuint list, GLenum mode)
{
    FixedFunctionContext* c = context();
    if (!c || list == 0 || c->compilingList ||
        (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE))
        return;
    c->compilingList = list;
    c->compileMode = mode;
    // Recording goes into a separate list, so an existing one of this name keeps its old contents
    // until glEndList, as GL specifies.
    c->compiling = platform::webgl::DisplayList();
}

void GLAPIENTRY glEndList()
{
    FixedFunctionContext* c = context();
    if (!c || !c->compilingList)
        return;
    platform::webgl::DisplayList& list = c->lists[c->compilingList];
    // A list compiled again under the same name first gives up the textures of its old bitmaps.
    deleteList(&list);
    list = std::move(c->compiling);
    // A moved-from list has no specified contents, so it is replaced by an empty one.
    c->compiling = platform::webgl::DisplayList();
    c->compilingList = 0;
}

void GLAPIENTRY glListBase(GLuint base)
{
    if (FixedFunctionContext* c = context())
        c->listBase = base;
}

// Runs the bitmaps of each called list in order. Each one advances the raster position, so a
// string passed as bytes comes out as a line of text: with a list base of 1000, the byte 65 calls
// list 1065.
void GLAPIENTRY glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    FixedFunctionContext* c = context();
    if (!c || count <= 0 || !lists)
        return;
    // Passes the same arguments on for the frame's text before anything is drawn.
    platform::noteCalledLists(count, type, lists);
    for (GLsizei i = 0; i < count; ++i) {
        bool known = false;
        const GLuint list = platform::calledList(c->listBase, type, lists, i, &known);
        // The type is the same for the whole call, so an unknown one ends it at the first element.
        if (!known)
            return;
        auto found = c->lists.find(list);
        // GL ignores a name without a list; the remaining characters are still drawn.
        if (found == c->lists.end())
            continue;
        // By reference, so that a texture made at the first draw stays in the stored list and is
        // reused the next time the glyph appears.
        for (BitmapCommand& bitmap : found->second.bitmaps)
            runBitmap(c, &bitmap);
    }
}

void GLAPIENTRY glPixelStorei(GLenum name, GLint value)
{
    FixedFunctionContext* c = context();
    if (!c)
        return;
    switch (name) {
    case GL_PACK_ALIGNMENT:
        // Other alignments are ignored. Keeping to these values also means the stride computation
        // in glReadPixels never divides by 0.
        if (value == 1 || value == 2 || value == 4 || value == 8)
            c->pack.alignment = value;
        break;
    case GL_UNPACK_ALIGNMENT:
        if (value == 1 || value == 2 || value == 4 || value == 8)
            c->unpack.alignment = value;
        break;
    case GL_PACK_ROW_LENGTH:
        // Negative lengths and skips are stored as 0 here and below; a row length of 0 means the
        // width of the image.
        c->pack.rowLength = value > 0 ? value : 0;
        break;
    case GL_UNPACK_ROW_LENGTH:
        c->unpack.rowLength = value > 0 ? value : 0;
        break;
    case GL_PACK_SKIP_ROWS:
        c->pack.skipRows = value > 0 ? value : 0;
        break;
    case GL_UNPACK_SKIP_ROWS:
        c->unpack.skipRows = value > 0 ? value : 0;
        break;
    case GL_PACK_SKIP_PIXELS:
        c->pack.skipPixels = value > 0 ? value : 0;
        break;
    case GL_UNPACK_SKIP_PIXELS:
        c->unpack.skipPixels = value > 0 ? value : 0;
        break;
    case GL_PACK_LSB_FIRST:
        c->pack.lsbFirst = value ? GL_TRUE : GL_FALSE;
        break;
    case GL_UNPACK_LSB_FIRST:
        c->unpack.lsbFirst = value ? GL_TRUE : GL_FALSE;
        break;
    case GL_PACK_SWAP_BYTES:
        c->pack.swapBytes = value ? GL_TRUE : GL_FALSE;
        break;
    case GL_UNPACK_SWAP_BYTES:
        c->unpack.swapBytes = value ? GL_TRUE : GL_FALSE;
        break;
    default:
        break;
    }
}

void GLAPIENTRY glPushAttrib(GLbitfield mask)
{
    FixedFunctionContext* c = context();
    if (!c)
        return;
    const GLbitfield kept = GL_TRANSFORM_BIT | GL_VIEWPORT_BIT | GL_LIST_BIT;
    if (mask & ~kept) {
        static bool reported = false;
        reportOnce(&reported, "glPushAttrib keeps only the transform, viewport and list state");
    }
    // Saves all three kinds of state whatever the mask says; the mask is kept with them and
    // decides in glPopAttrib what is put back.
    platform::webgl::AttributeRecord record;
    record.mask = mask;
    record.matrixMode = c->matrixMode;
    std::memcpy(record.viewport, c->viewport, sizeof record.viewport);
    record.listBase = c->listBase;
    c->attributes.push_back(record);
}

void GLAPIENTRY glPopAttrib()
{
    FixedFunctionContext* c = context();
    if (!c || c->attributes.empty())
        return;
    // A copy, because the pop on the next line destroys the record in the vector.
    const platform::webgl::AttributeRecord record = c->attributes.back();
    c->attributes.pop_back();
    if (record.mask & GL_TRANSFORM_BIT) {
        c->matrixMode = record.matrixMode;
    }
    // Goes through glViewport so that waiting spheres are drawn first and WebGL's viewport changes
    // along with the context's copy.
    if (record.mask & GL_VIEWPORT_BIT)
        glViewport(record.viewport[0], record.viewport[1], record.viewport[2], record.viewport[3]);
    if (record.mask & GL_LIST_BIT)
        c->listBase = record.listBase;
}

// Works like glPushAttrib for the pixel storage: both halves are saved, and the mask is looked at
// only when they are restored.
void GLAPIENTRY glPushClientAttrib(GLbitfield mask)
{
    FixedFunctionContext* c = context();
    if (!c)
        return;
    c->clientAttributes.push_back({mask, c->pack, c->unpack});
}

void GLAPIENTRY glPopClientAttrib()
{
    FixedFunctionContext* c = context();
    if (!c || c->clientAttributes.empty())
        return;
    const platform::webgl::ClientAttributeRecord record = c->clientAttributes.back();
    c->clientAttributes.pop_back();
    if (record.mask & GL_CLIENT_PIXEL_STORE_BIT) {
        c->pack = record.pack;
        c->unpack = record.unpack;
    }
}

// Reads RGBA from the layer and rewrites it in the program's format and row layout. Other formats
// or types are reported once and leave the program's memory untouched.
void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, GLvoid* pixels)
{
    FixedFunctionContext* c = context();
    if (!c || width <= 0 || height <= 0 || !pixels)
        return;
    int components = 0;
    bool reversed = false;
    switch (format) {
    case GL_RGB:
        components = 3;
        break;
    case GL_RGBA:
        components = 4;
        break;
    case GL_BGR:
        components = 3;
        reversed = true;
        break;
    case GL_BGRA:
        components = 4;
        reversed = true;
        break;
    default:
        break;
    }
    if (!components || type != GL_UNSIGNED_BYTE) {
        static bool reported = false;
        reportOnce(&reported, "glReadPixels reads only 8-bit RGB, RGBA, BGR and BGRA");
        return;
    }
    // Spheres still waiting are part of the picture being read.
    flush(c);
    std::vector<unsigned char> rgba;
    platform::webgl::readRgba(x, y, width, height, &rgba);
    const platform::webgl::PixelStore& store = c->pack;
    const int rowPixels = store.rowLength > 0 ? store.rowLength : width;
    const size_t rowBytes = static_cast<size_t>(rowPixels) * components;
    // Rounds each row up to the pack alignment: 3 pixels of RGB take 9 bytes, which become a
    // stride of 12 with alignment 4.
    const size_t stride = (rowBytes + store.alignment - 1) / store.alignment * store.alignment;
    // Skipped rows and pixels are stepped over once here, so the loop below can count from 0.
    // Bytes between the end of a row and the next stride are not written.
    auto* out = static_cast<unsigned char*>(pixels) + store.skipRows * stride +
                static_cast<size_t>(store.skipPixels) * components;
    for (int row = 0; row < height; ++row) {
        // The source rows are tightly packed at 4 bytes a pixel, whatever the target's stride.
        const unsigned char* source = &rgba[static_cast<size_t>(row) * width * 4];
        unsigned char* target = out + row * stride;
        for (int column = 0; column < width; ++column) {
            const unsigned char* p = source + column * 4;
            unsigned char* q = target + column * components;
            // For the BGR formats red and blue change places; green is in the middle either way.
            q[0] = reversed ? p[2] : p[0];
            q[1] = p[1];
            q[2] = reversed ? p[0] : p[2];
            // The picture is opaque, in keeping with the 0 that glGetIntegerv gives for
            // GL_ALPHA_BITS.
            if (components == 4)
                q[3] = 255;
        }
    }
}

void GLAPIENTRY glGenTextures(GLsizei count, GLuint* names)
{
    if (context())
        emscripten_glGenTextures(count, names);
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture)
{
    if (FixedFunctionContext* c = context()) {
        // Waiting spheres are drawn with the binding they were asked for under.
        flush(c);
        emscripten_glBindTexture(target, texture);
    }
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum name, GLint value)
{
    if (FixedFunctionContext* c = context()) {
        flush(c);
        emscripten_glTexParameteri(target, name, value);
    }
}

// Returns null for a name it does not know or with no current context. The renderer's text belongs
// to the pipeline, so that pointer must not be used once the context is deleted.
const GLubyte* GLAPIENTRY glGetString(GLenum name)
{
    FixedFunctionContext* c = context();
    if (!c)
        return nullptr;
    const char* text = nullptr;
    switch (name) {
    case GL_VENDOR:
        text = "Kelvarin";
        break;
    case GL_RENDERER:
        text = c->pipeline->renderer.c_str();
        break;
    case GL_VERSION:
        text = "1.1 Kelvarin on WebGL 2";
        break;
    case GL_EXTENSIONS:
        text = "";
        break;
    default:
        break;
    }
    return reinterpret_cast<const GLubyte*>(text);
}

// Answers from the context what WebGL has no notion of, such as lists and the matrix mode, and
// passes unlisted names on to WebGL.
void GLAPIENTRY glGetIntegerv(GLenum name, GLint* values)
{
    FixedFunctionContext* c = context();
    if (!c || !values)
        return;
    switch (name) {
    case GL_LIST_INDEX:
        *values = GLint(c->compilingList);
        break;
    case GL_LIST_BASE:
        *values = GLint(c->listBase);
        break;
    case GL_LIST_MODE:
        *values = GLint(c->compileMode);
        break;
    case GL_MATRIX_MODE:
        *values = GLint(c->matrixMode);
        break;
    case GL_VIEWPORT:
        // Writes four integers, so the caller's array must have room for them.
        std::memcpy(values, c->viewport, sizeof c->viewport);
        break;
    // The depth asked for when the context was created; the canvas itself has no depth buffer.
    case GL_DEPTH_BITS:
        *values = c->depthBits;
        break;
    case GL_RED_BITS:
    case GL_GREEN_BITS:
    case GL_BLUE_BITS:
        *values = 8;
        break;
    case GL_ALPHA_BITS:
        *values = 0;
        break;
    default:
        emscripten_glGetIntegerv(name, values);
        break;
    }
}

}  // extern "C"
