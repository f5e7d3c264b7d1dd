// The OpenGL context bound to the main window, the fixed scene state and the
// two bitmap textures.
#pragma once

#include "platform/win32.h"

struct GraphicsContext {
    HDC deviceContext;
    HGLRC renderingContext;
    // First of 96 glyph lists: list fontListBase + (c - 32) draws character c.
    unsigned int fontListBase;
    // Texture names: [0] holds bitmap IDB_FRAME, [1] IDB_FRAME_MASK.
    unsigned int textures[2];
};

extern GraphicsContext graphicsContext;

// Ends the program with a message and exit code 1 when no rendering context
// can be created or made current: every frame after it would need one.
void createGraphicsContext(HWND window, HDC* deviceContext, HGLRC* renderingContext, int width,
                           int height);
void initScene();
// Ends the program with a message when the bitmap cannot be loaded.
void loadBitmapTexture(unsigned int* names, int resourceId, int index);
void setViewport(int x, int y, int width, int height);
void destroyGraphicsContext(HWND window, HDC deviceContext, HGLRC renderingContext);

// How far getting a rendering context on a device context came.
enum class ContextSetUp { live, notCreated, notCurrent };

// The steps of creation and teardown that need only a device context, for
// drawing offscreen where there is no window to take one from. Anything but
// `live` leaves *renderingContext null and makes no GL call.
ContextSetUp setUpGraphicsContext(HDC deviceContext, HGLRC* renderingContext, int width,
                                  int height);
void tearDownGraphicsContext(HGLRC renderingContext);

// What the user is told when the window gets no live rendering context.
const char* missingContextMessage(ContextSetUp failure);
