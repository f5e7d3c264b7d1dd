// LoadImageA for bitmap resources, read as 24-bit DIB sections, and the
// GetObjectA record of such a bitmap.
#include <cstring>
#include <memory>

#include "platform/api/win32_functions.h"
#include "platform/gl/gdi_objects.h"
#include "platform/resources/dib_header.h"
#include "platform/resources/icons.h"
#include "platform/resources/res_file.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"

namespace {

constexpr UINT kLoadFromFile = 0x0010;

// Only what the resources hold: uncompressed 24-bit pixels, no colour table.
// Rows are kept bottom first; a top-first bitmap is flipped.
HBITMAP loadBitmapResource(LPCSTR name)
{
    platform::res::ResourceSpan span;
    if (!platform::res::findProgramResource(LOWORD(RT_BITMAP), platform::res::resourceName(name),
                                            &span))
        return nullptr;
    platform::res::ByteReader r{span.data, span.size};
    platform::res::DibHeader header;
    if (!platform::res::readDibHeader(r, &header))
        return nullptr;
    bool topFirst = header.height < 0;
    int32_t height = topFirst ? -header.height : header.height;
    if (header.bitCount != 24 || header.compression != platform::res::kBiRgb ||
        header.coloursUsed != 0 || header.width <= 0 || header.width > platform::res::kMaxDibSide ||
        height <= 0 || height > platform::res::kMaxDibSide) {
        return nullptr;
    }
    size_t stride = platform::res::dibStride(header.width, 24);
    size_t total = stride * size_t(height);
    if (!r.has(total))
        return nullptr;
    auto bitmap = std::make_unique<HBITMAP__>();
    bitmap->width = header.width;
    bitmap->height = height;
    bitmap->widthBytes = LONG(stride);
    bitmap->bitsPixel = 24;
    bitmap->bits.resize(total);
    const uint8_t* pixels = r.data + r.pos;
    if (topFirst) {
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(&bitmap->bits[size_t(height - 1 - row) * stride],
                        pixels + size_t(row) * stride, stride);
        }
    } else {
        std::memcpy(bitmap->bits.data(), pixels, total);
    }
    return bitmap.release();
}

}  // namespace

// Bitmaps come at their own size (cx and cy 0, or equal to it): scaling is not
// offered. An icon through LoadImageA is the shared LoadIconA icon.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (instance == nullptr || name == nullptr || (flags & kLoadFromFile))
        return nullptr;
    if (type == IMAGE_ICON)
        return platform::res::loadSharedIcon(name);
    if (type != IMAGE_BITMAP)
        return nullptr;
    HBITMAP bitmap = loadBitmapResource(name);
    if (!bitmap) {
        if (IS_INTRESOURCE(name)) {
            platform::reportFailure("LoadImageA: no 24-bit bitmap resource %u",
                                    unsigned(LOWORD(name)));
        } else {
            platform::reportFailure("LoadImageA: no 24-bit bitmap resource \"%s\"", name);
        }
        return nullptr;
    }
    if ((cx != 0 && cx != bitmap->width) || (cy != 0 && cy != bitmap->height)) {
        platform::reportFailure("LoadImageA: bitmaps load at their own size (%dx%d, asked %dx%d)",
                                int(bitmap->width), int(bitmap->height), cx, cy);
        delete bitmap;
        return nullptr;
    }
    platform::markTimeline("bitmap loaded");
    return bitmap;  // callers cast the handle back to HBITMAP
}

int HBITMAP__::describe(int size, void* out) const
{
    if (out == nullptr)
        return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP)))
        return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = width;
    info.bmHeight = height;
    info.bmWidthBytes = widthBytes;
    info.bmPlanes = 1;
    info.bmBitsPixel = bitsPixel;
    info.bmBits = const_cast<uint8_t*>(bits.data());
    std::memcpy(out, &info, sizeof info);
    return int(sizeof(BITMAP));
}
