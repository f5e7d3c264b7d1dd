#include "render/graphics_context.h"

void createGraphicsContext(HWND window, HDC* deviceContext, HGLRC* renderingContext, int width,
                           int height)
{
    *deviceContext = GetDC(window);
    setUpGraphicsContext(*deviceContext, renderingContext, width, height);
}

void destroyGraphicsContext(HWND window, HDC deviceContext, HGLRC renderingContext)
{
    tearDownGraphicsContext(renderingContext);
    ReleaseDC(window, deviceContext);
}
