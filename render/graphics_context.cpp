// The pixel format, the rendering context set up and torn down, and the viewport set.
#include "render/graphics_context.h"

#include "render/display_scale.h"
#include "render/label_font.h"
#include "render/opengl.h"
#include "render/projection.h"

GraphicsContext graphicsContext = {nullptr, nullptr, 0, {0, 0}};

namespace {

constexpr int kGlyphCount = 96;
constexpr int kFirstGlyph = 32;

PIXELFORMATDESCRIPTOR sceneFormat()
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

}  // namespace

ContextSetUp setUpGraphicsContext(HDC deviceContext, HGLRC* renderingContext, int width, int height)
{
    const PIXELFORMATDESCRIPTOR descriptor = sceneFormat();
    const int format = ChoosePixelFormat(deviceContext, &descriptor);
    SetPixelFormat(deviceContext, format, &descriptor);

    *renderingContext = wglCreateContext(deviceContext);
    if (!*renderingContext)
        return ContextSetUp::notCreated;
    // GLU reads glGetString while it builds the mipmaps, and a context that
    // is current but has no GL behind it answers null.
    if (!wglMakeCurrent(deviceContext, *renderingContext) || !glGetString(GL_VERSION)) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(*renderingContext);
        *renderingContext = nullptr;
        return ContextSetUp::notCurrent;
    }

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, perspectiveAspect(width, height), 0.5, 500.0);

    graphicsContext.fontListBase = glGenLists(kGlyphCount);

    // The font's size is a 96-dpi one, drawn at the screen's.
    HFONT font =
        CreateFontA(scaledToDisplay(kLabelFontHeight), scaledToDisplay(kLabelFontWidth), 0, 0,
                    kLabelFontWeight, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kLabelFontFace);
    HGDIOBJ previousFont = SelectObject(deviceContext, font);
    wglUseFontBitmapsA(deviceContext, kFirstGlyph, kGlyphCount, graphicsContext.fontListBase);
    SelectObject(deviceContext, previousFont);
    DeleteObject(font);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return ContextSetUp::live;
}

const char* missingContextMessage(ContextSetUp failure)
{
    switch (failure) {
    case ContextSetUp::notCreated:
        return "Kelvarin draws with OpenGL 1.1, but no OpenGL rendering context could be "
               "created for its window.\n\n"
               "Install or update the graphics card's OpenGL driver. On Linux that is Mesa "
               "(Debian packages libgl1-mesa-dri, libglx-mesa0 and libegl-mesa0), and the "
               "display must offer OpenGL through GLX or EGL.";
    case ContextSetUp::notCurrent:
        return "Kelvarin draws with OpenGL 1.1, but the OpenGL rendering context made for its "
               "window could not be made current.\n\n"
               "Install or update the graphics card's OpenGL driver. On Linux that is Mesa "
               "(Debian packages libgl1-mesa-dri, libglx-mesa0 and libegl-mesa0), and the "
               "display must offer OpenGL through GLX or EGL.";
    case ContextSetUp::live:
        break;
    }
    return "";
}

void tearDownGraphicsContext(HGLRC renderingContext)
{
    glDeleteLists(graphicsContext.fontListBase, kGlyphCount);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(renderingContext);
}

void setViewport(int x, int y, int width, int height)
{
    // Size messages arrive while the window is created, before there is a context.
    if (!graphicsContext.renderingContext)
        return;
    glViewport(x, y, width, height);
}
