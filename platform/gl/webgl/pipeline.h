// The WebGL side of a rendering context: the shader programs that stand in
// for the fixed-function pipeline, the buffers, and the framebuffer the
// frame is drawn into and shown from.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/webgl/fixed_function_context.h"

namespace platform::webgl {

struct Pipeline {
    unsigned sceneProgram = 0;
    unsigned bitmapProgram = 0;
    unsigned immediateArray = 0;
    unsigned immediateBuffer = 0;
    unsigned instanceBuffer = 0;
    unsigned bitmapArray = 0;
    unsigned quadBuffer = 0;
    unsigned program = 0;  // in use
    unsigned framebuffer = 0;
    unsigned colourBuffer = 0;
    unsigned depthBuffer = 0;
    int width = 0;
    int height = 0;
    std::string renderer;

    struct SceneUniforms {
        int lighting = -1;
        int colourMaterial = -1;
        int texturing = -1;
        int image = -1;
        // What the uniforms that seldom change hold, so they are set only
        // when they do.
        int lightingValue = -1;
        int colourMaterialValue = -1;
        int texturingValue = -1;
    } scene;
    struct BitmapUniforms {
        int rectangle = -1;
        int depth = -1;
        int origin = -1;
        int colour = -1;
        int mask = -1;
    } bitmap;
};

// Makes the programs and buffers in the current WebGL context; false (with
// the reason reported) if a shader does not build.
bool createPipeline(Pipeline* pipeline);
void destroyPipeline(Pipeline* pipeline);

// Fits the framebuffer to the drawable's size (its contents are lost when
// the size changes) and binds it for drawing.
void fitFramebuffer(Pipeline* pipeline, int width, int height, int depthBits);

void drawTriangles(FixedFunctionContext* context, const std::vector<Vertex>& triangles);
// Spheres of one size are drawn together, in one instanced draw, when
// anything else is drawn, read or changed (flushSpheres). `triangles` makes
// the sphere's buffers the first time.
void drawSphere(FixedFunctionContext* context, SphereBuffer* sphere,
                const std::vector<Vertex>* triangles);
void flushSpheres(FixedFunctionContext* context);
void drawBitmap(FixedFunctionContext* context, BitmapCommand* bitmap, int x, int y);
// Copies the framebuffer to the canvas.
void present(Pipeline* pipeline, int canvasWidth, int canvasHeight);
// Reads RGBA rows from the framebuffer, bottom row first.
void readRgba(int x, int y, int width, int height, std::vector<unsigned char>* out);

}  // namespace platform::webgl
