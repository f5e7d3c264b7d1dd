// The main window's device and rendering contexts made and released.
#include "render/graphics_context.h"

#include <cstdlib>

void createGraphicsContext(HWND window, HDC* deviceContext, HGLRC* renderingContext, int width,
                           int height)
{
    *deviceContext = GetDC(window);
    const ContextSetUp result =
        setUpGraphicsContext(*deviceContext, renderingContext, width, height);
    if (result == ContextSetUp::live)
        return;
    ReleaseDC(window, *deviceContext);
    *deviceContext = nullptr;
    MessageBoxA(nullptr, missingContextMessage(result), "Error!", MB_OK);
    std::exit(1);
}

void destroyGraphicsContext(HWND window, HDC deviceContext, HGLRC renderingContext)
{
    tearDownGraphicsContext(renderingContext);
    ReleaseDC(window, deviceContext);
}
