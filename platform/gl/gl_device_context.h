// The records behind HDC and HGLRC: a device context wraps the GL surface it
// draws into, and a rendering context remembers the surface that made it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"
#include "platform/gl/gl_surface.h"
#include "platform/gl/glyph_text.h"

struct HDC__ {
    HWND window = nullptr;
    std::unique_ptr<platform::GlSurface> surface;
    HGDIOBJ selectedObject = nullptr;
    int pixelFormat = 0;
    PIXELFORMATDESCRIPTOR pixelFormatDescriptor = {};
    std::string drawnText;  // glyphs drawn since the last swap (glyph_text.h)
};

struct HGLRC__ {
    platform::GlSurface* surface = nullptr;
    void* context = nullptr;
    std::vector<platform::GlyphRange> glyphRanges;  // the lists wglUseFontBitmapsA built
};

namespace platform {

// Depth-buffer bits of a pixel format ChoosePixelFormat can return; 0 for
// any other number.
int pixelFormatDepthBits(int format);

// The font every device context starts with; DeleteObject leaves it alone.
bool isStockObject(HGDIOBJ object);

// The font selected into `dc`, whose glyphs wglUseFontBitmapsA turns into
// lists; null, with the reason kept, when there is no context or no font.
HFONT__* fontForGlyphLists(HDC dc);

// The device context whose surface the current rendering context draws on.
HDC currentDeviceContext();
HGLRC currentRenderingContext();

}  // namespace platform
