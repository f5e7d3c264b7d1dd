// Device contexts over GL surfaces, and the pixel formats they offer.
#include "platform/gl/gl_device_context.h"

#include "platform/gl/gdi_objects.h"
#include "platform/system/diagnostics.h"
#include "platform/win32.h"

namespace {

// What a fresh device context has selected, as GDI gives every DC a font.
HFONT__ systemFont = [] {
    HFONT__ font;
    font.height = 16;
    font.weight = FW_BOLD;
    font.faceName = "System";
    return font;
}();

long liveDeviceContexts = 0;

}  // namespace

HDC platform::makeDeviceContext(HWND window, std::unique_ptr<GlSurface> surface)
{
    ++liveDeviceContexts;
    HDC dc = new HDC__;
    dc->window = window;
    dc->surface = std::move(surface);
    dc->selectedObject = &systemFont;
    return dc;
}

void platform::releaseDeviceContext(HDC dc)
{
    if (!dc)
        return;
    if (dc == currentDeviceContext())
        wglMakeCurrent(nullptr, nullptr);
    --liveDeviceContexts;
    delete dc;
}

long platform::liveDeviceContextCount()
{
    return liveDeviceContexts;
}

bool platform::isStockObject(HGDIOBJ object)
{
    return object == &systemFont;
}

HFONT__* platform::fontForGlyphLists(HDC dc)
{
    if (!dc) {
        reportFailure("wglUseFontBitmapsA: no device context");
        return nullptr;
    }
    auto* font = dynamic_cast<HFONT__*>(dc->selectedObject);
    if (!font)
        reportFailure("wglUseFontBitmapsA: the device context has no font selected");
    return font;
}

namespace {

// The formats every surface offers, numbered from 1: double-buffered RGB with
// up to 24 colour bits and no alpha, accumulation, stencil or auxiliary
// buffers; they differ only in the depth buffer, shallowest first.
constexpr int kFormatDepthBits[] = {16, 24};
constexpr int kFormatCount = int(sizeof kFormatDepthBits / sizeof kFormatDepthBits[0]);

}  // namespace

int platform::pixelFormatDepthBits(int format)
{
    return format >= 1 && format <= kFormatCount ? kFormatDepthBits[format - 1] : 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!dc || !dc->surface || !descriptor)
        return 0;
    const bool supported =
        (descriptor->dwFlags & PFD_SUPPORT_OPENGL) && descriptor->iPixelType == PFD_TYPE_RGBA &&
        descriptor->cColorBits <= 24 && descriptor->cAccumBits == 0 && descriptor->cAuxBuffers == 0;
    if (supported) {
        // Of the formats with at least the depth asked for, the shallowest.
        for (int format = 1; format <= kFormatCount; ++format) {
            if (platform::pixelFormatDepthBits(format) >= descriptor->cDepthBits)
                return format;
        }
    }
    platform::reportFailure("ChoosePixelFormat: only OpenGL RGBA with at most 24 colour "
                            "and 24 depth bits, no accumulation or aux buffers (asked: "
                            "flags 0x%lX, %d colour, %d depth, %d accumulation bits, "
                            "%d aux buffers)",
                            static_cast<unsigned long>(descriptor->dwFlags), descriptor->cColorBits,
                            descriptor->cDepthBits, descriptor->cAccumBits,
                            descriptor->cAuxBuffers);
    return 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!dc || platform::pixelFormatDepthBits(format) == 0) {
        platform::reportFailure("SetPixelFormat: format %d is not one ChoosePixelFormat gives",
                                format);
        return FALSE;
    }
    dc->pixelFormat = format;
    if (descriptor)
        dc->pixelFormatDescriptor = *descriptor;
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc || !object)
        return nullptr;
    HGDIOBJ previous = dc->selectedObject;
    dc->selectedObject = object;
    return previous;
}
