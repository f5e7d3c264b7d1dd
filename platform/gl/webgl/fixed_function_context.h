// One rendering context of the layer: GL 1.1's state as the program sets it
// (matrix stacks, enables, current attributes, raster position, display
// lists, pixel storage, attribute stacks) and the WebGL objects it is drawn
// with. The GL entry points work on the current one.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/webgl/matrix.h"
#include "platform/gl/webgl/primitives.h"

namespace platform::webgl {

// glBitmap's arguments, its bits already unpacked to one byte per pixel
// (rows bottom-up), as a display list keeps them.
struct BitmapCommand {
    int width = 0;
    int height = 0;
    float xOrigin = 0;
    float yOrigin = 0;
    float xMove = 0;
    float yMove = 0;
    std::vector<uint8_t> mask;
    unsigned texture = 0;  // the mask on the GPU, made at its first draw
};

struct DisplayList {
    std::vector<BitmapCommand> bitmaps;
};

struct PixelStore {
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
    GLboolean lsbFirst = GL_FALSE;
    GLboolean swapBytes = GL_FALSE;
};

struct AttributeRecord {
    GLbitfield mask = 0;
    GLenum matrixMode = GL_MODELVIEW;
    GLint viewport[4] = {0, 0, 0, 0};
    GLuint listBase = 0;
};

struct ClientAttributeRecord {
    GLbitfield mask = 0;
    PixelStore pack;
    PixelStore unpack;
};

// A sphere's triangles on the GPU, made once for each size the program
// asks: its distinct vertices and the indices of its triangles.
struct SphereBuffer {
    unsigned vertexArray = 0;
    unsigned buffer = 0;
    unsigned indexBuffer = 0;
    int vertexCount = 0;  // drawn without indices when there is no index buffer
    int indexCount = 0;
};

// One sphere of a batch: what the state at its gluSphere gives it.
struct SphereInstance {
    float modelViewProjection[16];
    float normalMatrix[9];
    float colour[4];
};

struct Pipeline;

struct FixedFunctionContext {
    FixedFunctionContext();
    ~FixedFunctionContext();

    int webGlContext = 0;        // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::string canvasSelector;  // the canvas the context draws on
    int depthBits = 16;
    std::unique_ptr<Pipeline> pipeline;

    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Matrix> modelview;
    std::vector<Matrix> projection;
    std::vector<Matrix> texture;

    GLint viewport[4] = {0, 0, 0, 0};

    bool lighting = false;
    bool light0 = false;
    bool colourMaterial = false;
    bool cullFace = false;
    bool depthTest = false;
    bool texture2D = false;
    GLenum cullMode = GL_BACK;

    PrimitiveRecorder recorder;
    std::vector<Vertex> triangles;  // the primitive being drawn, reused

    float rasterPosition[4] = {0, 0, 0, 1};
    float rasterColour[4] = {1, 1, 1, 1};
    bool rasterValid = true;

    GLuint listBase = 0;
    GLuint compilingList = 0;
    GLenum compileMode = 0;
    DisplayList compiling;
    std::map<GLuint, DisplayList> lists;
    GLuint nextList = 1;

    PixelStore pack;
    PixelStore unpack;
    std::vector<AttributeRecord> attributes;
    std::vector<ClientAttributeRecord> clientAttributes;

    std::map<uint64_t, SphereBuffer> spheres;
    SphereBuffer* batchSphere = nullptr;  // the spheres waiting to be drawn
    std::vector<SphereInstance> batch;

    Matrix& top();
    std::vector<Matrix>& stack();
};

// The context the GL calls draw with; null when none is current.
FixedFunctionContext* currentContext();
void setCurrentContext(FixedFunctionContext* context);

// The colour GL gives a vertex with this colour and normal under the
// context's lighting, as the vertex shader computes it; the raster position
// takes its colour from it.
void litColour(const FixedFunctionContext& context, const float colour[4], const float normal[3],
               float out[4]);

}  // namespace platform::webgl
