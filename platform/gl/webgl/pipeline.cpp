// The shader programs, buffers and framebuffer that draw the fixed-function state on WebGL 2.
#include "platform/gl/webgl/pipeline.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstddef>
#include <cstring>

#include "platform/system/diagnostics.h"

namespace platform::webgl {
namespace {

// The matrices are attributes: constant for an immediate-mode primitive,
// one per instance when spheres are drawn together.
enum Attribute : unsigned {
    // These numbers must match the layout locations in the shaders, because the arrays are set up
    // by number and not by name.
    kPosition = 0,
    kNormal = 1,
    kColour = 2,
    kTexCoord = 3,
    // A matrix attribute takes one location per column, so this one fills 4 to 7 and the next must
    // start at 8.
    kModelViewProjection = 4,  // 4 columns
    kNormalMatrix = 8,         // 3 columns
};

// GL's default light 0 (white diffuse, black ambient, shining down −z in eye
// space), the default light model (ambient 0.2, one-sided, infinite viewer)
// and default material; colour material makes ambient and diffuse the
// vertex's colour. Lighting is per vertex, the colours clamped, as GL's.
const char* const kSceneVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 texCoord;
layout(location = 4) in mat4 modelViewProjection;
layout(location = 8) in mat3 normalMatrix;
uniform int lighting;
uniform bool colourMaterial;
out vec4 shade;
out vec2 imageCoord;
void main() {
    gl_Position = modelViewProjection * vec4(position, 1.0);
    imageCoord = texCoord;
    if (lighting == 0) {
        shade = colour;
        return;
    }
    vec4 ambient = colourMaterial ? colour : vec4(0.2, 0.2, 0.2, 1.0);
    vec4 diffuse = colourMaterial ? colour : vec4(0.8, 0.8, 0.8, 1.0);
    vec3 lit = ambient.rgb * vec3(0.2);
    if (lighting == 2) {
        vec3 eyeNormal = normalMatrix * normal;
        lit += max(eyeNormal.z, 0.0) * diffuse.rgb;
    }
    shade = vec4(clamp(lit, 0.0, 1.0), diffuse.a);
}
)";

// The texture multiplies the shade after lighting, alpha included, so a white shade shows the
// image unchanged.
const char* const kSceneFragmentShader = R"(#version 300 es
precision highp float;
in vec4 shade;
in vec2 imageCoord;
uniform bool texturing;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = texturing ? shade * texture(image, imageCoord) : shade;
}
)";

// A bitmap covers whole window pixels; each takes its bit by texel fetch, so
// no filtering or rounding decides which pixels it sets.
const char* const kBitmapVertexShader = R"(#version 300 es
layout(location = 0) in vec2 corner;
uniform vec4 rectangle;
uniform float depth;
void main() {
    gl_Position = vec4(mix(rectangle.xy, rectangle.zw, corner), depth, 1.0);
}
)";

// gl_FragCoord lies at pixel centres, and the conversion to integers drops the half. With origin
// (10, 20), the fragment at (12.5, 20.5) reads texel (2, 0). Texels below 0.5 are discarded and so
// leave both colour and depth untouched.
const char* const kBitmapFragmentShader = R"(#version 300 es
precision highp float;
uniform ivec2 origin;
uniform vec4 colour;
uniform highp sampler2D mask;
out vec4 fragment;
void main() {
    if (texelFetch(mask, ivec2(gl_FragCoord.xy) - origin, 0).r < 0.5)
        discard;
    fragment = colour;
}
)";

// The bitmaps' masks go on this unit, so the program's own texture binding
// on unit 0 stays as it set it.
constexpr GLenum kBitmapUnit = GL_TEXTURE1;

// Returns 0 after reporting a failure; otherwise the caller owns the shader and must delete it.
GLuint compileShader(GLenum kind, const char* source)
{
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint ok = 0;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed first, so the report gets a terminated string even if GL writes nothing; a longer
        // log is cut to fit.
        char log[512] = {};
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        platform::reportFailure("WebGL: a shader of the GL layer does not compile: %s", log);
        emscripten_glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment)
        return 0;
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so deleting here leaves nothing to free
    // later but the program.
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint ok = 0;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        emscripten_glGetProgramInfoLog(program, sizeof log, nullptr, log);
        platform::reportFailure("WebGL: a program of the GL layer does not link: %s", log);
        emscripten_glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Sets up the bound vertex array to read Vertex records from `buffer`; the
// colour comes from the records or, without them, from the current value.
void describeVertices(GLuint buffer, bool withColour)
{
    // The buffer must be bound before the pointers are set, as each pointer records the buffer
    // bound at that moment. It stays bound on return, and drawSphere fills it on that basis.
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(Vertex);
    emscripten_glEnableVertexAttribArray(kPosition);
    emscripten_glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offsetof(Vertex, position)));
    emscripten_glEnableVertexAttribArray(kNormal);
    emscripten_glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offsetof(Vertex, normal)));
    emscripten_glEnableVertexAttribArray(kTexCoord);
    emscripten_glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    if (withColour) {
        emscripten_glEnableVertexAttribArray(kColour);
        emscripten_glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<void*>(offsetof(Vertex, colour)));
    }
}

void useProgram(Pipeline& p, GLuint program)
{
    // p.program mirrors the program GL has in use, which saves repeated calls. Code that calls
    // glUseProgram directly must bring it up to date, or the uniforms that follow go to the wrong
    // program.
    if (p.program == program)
        return;
    emscripten_glUseProgram(program);
    p.program = program;
}

// Sets a uniform of the program in use, so useProgram must come first. A uniform's value belongs
// to its program and survives a switch to another, which is why the held value stays true between
// draws.
void setOnce(int location, int value, int* held)
{
    if (*held == value)
        return;
    emscripten_glUniform1i(location, value);
    *held = value;
}

// Brings the scene program in line with the context's flags as they are now, not as they were when
// a sphere was queued.
void useScene(FixedFunctionContext* c)
{
    Pipeline& p = *c->pipeline;
    useProgram(p, p.sceneProgram);
    // 0 passes the colour through, 1 lights with the ambient term alone, and 2 adds light 0's
    // diffuse term, as the vertex shader tests them.
    setOnce(p.scene.lighting, !c->lighting ? 0 : c->light0 ? 2 : 1, &p.scene.lightingValue);
    setOnce(p.scene.colourMaterial, c->colourMaterial ? 1 : 0, &p.scene.colourMaterialValue);
    setOnce(p.scene.texturing, c->texture2D ? 1 : 0, &p.scene.texturingValue);
}

// Copies the matrices and the current colour, so what the program changes afterwards does not
// affect a sphere already queued.
void instanceOf(const FixedFunctionContext& c, SphereInstance* out)
{
    // The projection stands on the left, so a vertex meets the modelview matrix first.
    const Matrix mvp = multiply(c.projection.back(), c.modelview.back());
    std::memcpy(out->modelViewProjection, mvp.m, sizeof mvp.m);
    normalMatrix(c.modelview.back(), out->normalMatrix);
    std::memcpy(out->colour, c.recorder.current.colour, sizeof out->colour);
}

// The matrices of the current state as the attributes' constant values.
void setConstantMatrices(const FixedFunctionContext& c)
{
    SphereInstance now;
    instanceOf(c, &now);
    // Constant values reach the shader where the bound vertex array has no array enabled at the
    // location, as in immediateArray. They belong to the context and not to the array, so
    // drawTriangles sets them for each draw.
    for (unsigned column = 0; column < 4; ++column)
        emscripten_glVertexAttrib4fv(kModelViewProjection + column,
                                     now.modelViewProjection + 4 * column);
    for (unsigned column = 0; column < 3; ++column)
        emscripten_glVertexAttrib3fv(kNormalMatrix + column, now.normalMatrix + 3 * column);
}

}  // namespace

// Needs a current WebGL 2 context. A failure returns before any buffer is made, and leaves the
// program that did link in p for destroyPipeline.
bool createPipeline(Pipeline* p)
{
    p->sceneProgram = linkProgram(kSceneVertexShader, kSceneFragmentShader);
    p->bitmapProgram = linkProgram(kBitmapVertexShader, kBitmapFragmentShader);
    if (!p->sceneProgram || !p->bitmapProgram)
        return false;
    p->scene.lighting = emscripten_glGetUniformLocation(p->sceneProgram, "lighting");
    p->scene.colourMaterial = emscripten_glGetUniformLocation(p->sceneProgram, "colourMaterial");
    p->scene.texturing = emscripten_glGetUniformLocation(p->sceneProgram, "texturing");
    p->scene.image = emscripten_glGetUniformLocation(p->sceneProgram, "image");
    p->bitmap.rectangle = emscripten_glGetUniformLocation(p->bitmapProgram, "rectangle");
    p->bitmap.depth = emscripten_glGetUniformLocation(p->bitmapProgram, "depth");
    p->bitmap.origin = emscripten_glGetUniformLocation(p->bitmapProgram, "origin");
    p->bitmap.colour = emscripten_glGetUniformLocation(p->bitmapProgram, "colour");
    p->bitmap.mask = emscripten_glGetUniformLocation(p->bitmapProgram, "mask");
    // glUniform1i writes to the program in use, hence the switch before each sampler. The units
    // never change afterwards, so they are set just this once.
    emscripten_glUseProgram(p->sceneProgram);
    emscripten_glUniform1i(p->scene.image, 0);
    emscripten_glUseProgram(p->bitmapProgram);
    // Unit 1 has to agree with kBitmapUnit, where drawBitmap binds the mask.
    emscripten_glUniform1i(p->bitmap.mask, 1);
    p->program = p->bitmapProgram;

    emscripten_glGenBuffers(1, &p->immediateBuffer);
    emscripten_glGenVertexArrays(1, &p->immediateArray);
    emscripten_glBindVertexArray(p->immediateArray);
    // Describing the buffer before it has any data is enough: the array records the buffer itself,
    // and drawTriangles fills it for each draw.
    describeVertices(p->immediateBuffer, true);

    emscripten_glGenBuffers(1, &p->instanceBuffer);
    emscripten_glGenBuffers(1, &p->quadBuffer);
    emscripten_glGenVertexArrays(1, &p->bitmapArray);
    emscripten_glBindVertexArray(p->bitmapArray);
    // Two triangles that cover the unit square; the shader's mix turns corner (0, 0) into the
    // rectangle's lower left and (1, 1) into its upper right.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, p->quadBuffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    emscripten_glEnableVertexAttribArray(0);
    emscripten_glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // 0 matches neither program, so the next useProgram is sure to call GL.
    p->program = 0;

    // Texture images reach WebGL tightly packed; the program's own unpack
    // state is the layer's to apply.
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // These get names here and storage in fitFramebuffer, once a size is known.
    emscripten_glGenFramebuffers(1, &p->framebuffer);
    emscripten_glGenRenderbuffers(1, &p->colourBuffer);
    emscripten_glGenRenderbuffers(1, &p->depthBuffer);
    // glGetString may return null, in which case a plain name takes its place.
    const char* renderer = reinterpret_cast<const char*>(emscripten_glGetString(GL_RENDERER));
    p->renderer = std::string("Kelvarin fixed function on ") + (renderer ? renderer : "WebGL 2");
    return true;
}

// GL ignores the name 0 in these deletions, so objects that were never made do no harm. The arrays
// and buffers of spheres and the textures of bitmaps are not the pipeline's and are not deleted
// here. The context must still be current.
void destroyPipeline(Pipeline* p)
{
    emscripten_glDeleteProgram(p->sceneProgram);
    emscripten_glDeleteProgram(p->bitmapProgram);
    emscripten_glDeleteBuffers(1, &p->immediateBuffer);
    emscripten_glDeleteBuffers(1, &p->instanceBuffer);
    emscripten_glDeleteBuffers(1, &p->quadBuffer);
    emscripten_glDeleteVertexArrays(1, &p->immediateArray);
    emscripten_glDeleteVertexArrays(1, &p->bitmapArray);
    emscripten_glDeleteFramebuffers(1, &p->framebuffer);
    emscripten_glDeleteRenderbuffers(1, &p->colourBuffer);
    emscripten_glDeleteRenderbuffers(1, &p->depthBuffer);
    *p = Pipeline();
}

void fitFramebuffer(Pipeline* p, int width, int height, int depthBits)
{
    // The framebuffer is bound even when the size is unchanged, so drawing goes to it after every
    // call.
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, p->framebuffer);
    if (width == p->width && height == p->height)
        return;
    // The size is kept as asked, zero included, and drawBitmap tests it before dividing by it.
    p->width = width;
    p->height = height;
    // An attachment without area would leave the framebuffer incomplete, so the storage is at
    // least 1×1.
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    emscripten_glBindRenderbuffer(GL_RENDERBUFFER, p->colourBuffer);
    // New storage has undefined contents, so the old picture is lost on a change of size.
    emscripten_glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    emscripten_glBindRenderbuffer(GL_RENDERBUFFER, p->depthBuffer);
    // A request for 16 bits or fewer gets 16, and 24 or 32 gets 24.
    emscripten_glRenderbufferStorage(
        GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
    emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                         p->colourBuffer);
    emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                         p->depthBuffer);
}

void drawTriangles(FixedFunctionContext* c, const std::vector<Vertex>& triangles)
{
    if (triangles.empty())
        return;
    // Spheres queued earlier must reach the framebuffer before these triangles, or blending and
    // equal depths would come out in another order.
    flushSpheres(c);
    Pipeline& p = *c->pipeline;
    useScene(c);
    setConstantMatrices(*c);
    emscripten_glBindVertexArray(p.immediateArray);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, p.immediateBuffer);
    // Replaces the buffer's whole store, so nothing of the previous primitive remains and its size
    // need not match.
    emscripten_glBufferData(GL_ARRAY_BUFFER, triangles.size() * sizeof(Vertex), triangles.data(),
                            GL_STREAM_DRAW);
    emscripten_glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.size()));
}

// Queues one sphere, building its mesh on first use. triangles may be null just when sphere
// already has its vertex array. Drawing waits for flushSpheres, so many spheres with one mesh
// become a single instanced call.
void drawSphere(FixedFunctionContext* c, SphereBuffer* sphere, const std::vector<Vertex>* triangles)
{
    if (!sphere->vertexArray) {
        flushSpheres(c);
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        const bool indexed = indexTriangles(*triangles, &vertices, &indices);
        // If indexTriangles declines, the triangles are stored as they came and flushSpheres draws
        // them without indices.
        const std::vector<Vertex>& stored = indexed ? vertices : *triangles;
        emscripten_glGenVertexArrays(1, &sphere->vertexArray);
        emscripten_glBindVertexArray(sphere->vertexArray);
        emscripten_glGenBuffers(1, &sphere->buffer);
        describeVertices(sphere->buffer, false);
        // Fills the buffer that describeVertices left bound.
        emscripten_glBufferData(GL_ARRAY_BUFFER, stored.size() * sizeof(Vertex), stored.data(),
                                GL_STATIC_DRAW);
        sphere->vertexCount = int(stored.size());
        if (indexed) {
            emscripten_glGenBuffers(1, &sphere->indexBuffer);
            // The index buffer's binding is part of the bound vertex array, so flushSpheres gets
            // it back by binding the array alone.
            emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphere->indexBuffer);
            emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t),
                                    indices.data(), GL_STATIC_DRAW);
            sphere->indexCount = int(indices.size());
        }
        // Each instance's matrices and colour, from the pipeline's instance buffer.
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, c->pipeline->instanceBuffer);
        // The pointers below record instanceBuffer, so each flush can refill it without describing
        // it again, and all meshes share it.
        const GLsizei stride = sizeof(SphereInstance);
        for (unsigned column = 0; column < 4; ++column) {
            emscripten_glEnableVertexAttribArray(kModelViewProjection + column);
            // Columns lie 16 bytes apart here, so column 2 starts at byte 32 of the matrix; those
            // of the 3×3 matrix lie 12 bytes apart.
            emscripten_glVertexAttribPointer(
                kModelViewProjection + column, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(offsetof(SphereInstance, modelViewProjection) +
                                        column * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once per instance; with 0 it would advance
            // with every vertex.
            emscripten_glVertexAttribDivisor(kModelViewProjection + column, 1);
        }
        for (unsigned column = 0; column < 3; ++column) {
            emscripten_glEnableVertexAttribArray(kNormalMatrix + column);
            emscripten_glVertexAttribPointer(
                kNormalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(offsetof(SphereInstance, normalMatrix) +
                                        column * 3 * sizeof(float)));
            emscripten_glVertexAttribDivisor(kNormalMatrix + column, 1);
        }
        emscripten_glEnableVertexAttribArray(kColour);
        emscripten_glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<void*>(offsetof(SphereInstance, colour)));
        emscripten_glVertexAttribDivisor(kColour, 1);
    }
    // A mesh without triangles keeps its vertex array, so it is not built again, and nothing is
    // queued for it.
    if (sphere->vertexCount == 0)
        return;
    // A batch holds instances of one mesh, so a different sphere first draws what is waiting.
    if (c->batchSphere != sphere)
        flushSpheres(c);
    c->batchSphere = sphere;
    c->batch.emplace_back();
    // Matrices and colour are taken now, but lighting, texturing and the rest of GL's state are
    // read at the flush. Code that changes any of those must call flushSpheres beforehand.
    instanceOf(*c, &c->batch.back());
}

// Draws the queued spheres with the state now in force and empties the queue. With nothing queued
// it returns at once, so callers need not test first.
void flushSpheres(FixedFunctionContext* c)
{
    if (c->batch.empty() || !c->pipeline)
        return;
    Pipeline& p = *c->pipeline;
    SphereBuffer* sphere = c->batchSphere;
    useScene(c);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, p.instanceBuffer);
    // The batch is uploaded as it lies in memory, so SphereInstance's layout must agree with the
    // offsets and stride drawSphere recorded.
    emscripten_glBufferData(GL_ARRAY_BUFFER, c->batch.size() * sizeof(SphereInstance),
                            c->batch.data(), GL_STREAM_DRAW);
    emscripten_glBindVertexArray(sphere->vertexArray);
    const GLsizei instances = GLsizei(c->batch.size());
    // Instances are drawn in order, so the spheres meet at the same pixels
    // as when each is drawn by itself.
    if (sphere->indexBuffer)
        emscripten_glDrawElementsInstanced(GL_TRIANGLES, sphere->indexCount, GL_UNSIGNED_SHORT,
                                           nullptr, instances);
    else
        emscripten_glDrawArraysInstanced(GL_TRIANGLES, 0, sphere->vertexCount, instances);
    // Emptying the queue and forgetting the sphere go together: batchSphere has meaning just while
    // instances wait.
    c->batch.clear();
    c->batchSphere = nullptr;
}

void drawBitmap(FixedFunctionContext* c, BitmapCommand* b, int x, int y)
{
    // Keeps the drawing order, and comes before the program, texture unit and viewport are changed
    // below.
    flushSpheres(c);
    Pipeline& p = *c->pipeline;
    if (b->width <= 0 || b->height <= 0 || p.width <= 0 || p.height <= 0)
        return;
    emscripten_glActiveTexture(kBitmapUnit);
    // The mask is uploaded on the first draw and the texture kept in the command, so later changes
    // to b->mask would not show.
    if (!b->texture) {
        emscripten_glGenTextures(1, &b->texture);
        emscripten_glBindTexture(GL_TEXTURE_2D, b->texture);
        // One byte per texel with no row padding, so a mask 5 wide has rows of 5 bytes; the unpack
        // alignment of 1 makes GL read it so.
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, b->width, b->height, 0, GL_RED,
                                GL_UNSIGNED_BYTE, b->mask.data());
        // GL's default minifying filter expects mipmaps, and a texture with a single level would
        // count as incomplete under it.
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        emscripten_glBindTexture(GL_TEXTURE_2D, b->texture);
    }
    // Unit 0 becomes active again, so the program's next texture call does not touch the mask.
    emscripten_glActiveTexture(GL_TEXTURE0);

    useProgram(p, p.bitmapProgram);
    // Window pixels become clip coordinates from -1 to 1. In a framebuffer 200 wide, x = 50 gives
    // 0.5 - 1 = -0.5, and a bitmap 10 wide ends at -0.4.
    const float left = 2.0f * x / p.width - 1.0f;
    const float bottom = 2.0f * y / p.height - 1.0f;
    const float right = 2.0f * (x + b->width) / p.width - 1.0f;
    const float top = 2.0f * (y + b->height) / p.height - 1.0f;
    emscripten_glUniform4f(p.bitmap.rectangle, left, bottom, right, top);
    // The raster position holds a window depth from 0 to 1, and clip space runs from -1 to 1: 0.25
    // becomes -0.5.
    emscripten_glUniform1f(p.bitmap.depth, 2.0f * c->rasterPosition[2] - 1.0f);
    // The fragment shader subtracts this from the pixel's position, so it must be the same corner
    // the rectangle starts from.
    emscripten_glUniform2i(p.bitmap.origin, x, y);
    emscripten_glUniform4f(p.bitmap.colour, c->rasterColour[0], c->rasterColour[1],
                           c->rasterColour[2], c->rasterColour[3]);
    emscripten_glBindVertexArray(p.bitmapArray);

    // A bitmap lands in window coordinates, whatever the viewport, and is
    // never culled.
    emscripten_glViewport(0, 0, p.width, p.height);
    if (c->cullFace)
        emscripten_glDisable(GL_CULL_FACE);
    emscripten_glDrawArrays(GL_TRIANGLES, 0, 6);
    if (c->cullFace)
        emscripten_glEnable(GL_CULL_FACE);
    // The program's own viewport returns from the context's copy, for the draws that follow.
    emscripten_glViewport(c->viewport[0], c->viewport[1], c->viewport[2], c->viewport[3]);
}

// Copies the picture to the canvas. It has the pipeline but not the context and cannot draw queued
// spheres, so the caller must flush them first.
void present(Pipeline* p, int canvasWidth, int canvasHeight)
{
    // The common area is copied at its own size from the lower left: a framebuffer of 800×600 on a
    // canvas of 1024×500 copies 800×500.
    const int w = p->width < canvasWidth ? p->width : canvasWidth;
    const int h = p->height < canvasHeight ? p->height : canvasHeight;
    emscripten_glBindFramebuffer(GL_READ_FRAMEBUFFER, p->framebuffer);
    emscripten_glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    emscripten_glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets both the read and the draw binding, so drawing and readRgba work on the
    // layer's framebuffer again.
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, p->framebuffer);
}

// Reads from whichever framebuffer is bound for reading, and does not flush queued spheres. Width
// and height must not be negative, because they size the vector.
void readRgba(int x, int y, int width, int height, std::vector<unsigned char>* out)
{
    // WebGL leaves bytes for pixels outside the framebuffer unwritten, so those stay 0.
    out->assign(static_cast<size_t>(width) * height * 4, 0);
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out->data());
}

}  // namespace platform::webgl
