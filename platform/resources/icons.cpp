// LoadIconA and LoadCursorA. An icon group lists its images (14-byte entries
// naming icon resources by number); the largest image, the deepest among
// equals, is decoded: colour rows, then the 1-bit AND mask of transparency.
#include "platform/resources/icons.h"

#include <memory>

#include "platform/api/win32_functions.h"
#include "platform/resources/byte_reader.h"
#include "platform/resources/dib_header.h"
#include "platform/resources/handle_cache.h"

namespace {

constexpr int32_t kMaxIconSide = 256;
constexpr WORD kArrowCursor = 32512;

struct GroupEntry {
    int width = 0;
    int height = 0;
    uint16_t bitCount = 0;
    uint16_t imageId = 0;
};

bool chooseImage(platform::res::ResourceSpan group, GroupEntry* best)
{
    platform::res::ByteReader r{group.data, group.size};
    uint16_t reserved = r.u16();
    uint16_t type = r.u16();
    uint16_t count = r.u16();
    if (!r.ok || reserved != 0 || type != 1)
        return false;
    bool found = false;
    for (uint16_t i = 0; i < count; ++i) {
        GroupEntry entry;
        entry.width = r.u8();
        entry.height = r.u8();
        r.u8();   // colour count
        r.u8();   // reserved
        r.u16();  // planes
        entry.bitCount = r.u16();
        r.u32();  // bytes in the image
        entry.imageId = r.u16();
        if (!r.ok)
            return false;
        if (entry.width == 0)
            entry.width = 256;  // 0 stands for 256
        if (entry.height == 0)
            entry.height = 256;
        long area = long(entry.width) * entry.height, bestArea = long(best->width) * best->height;
        if (!found || area > bestArea || (area == bestArea && entry.bitCount > best->bitCount)) {
            *best = entry;
            found = true;
        }
    }
    return found;
}

uint32_t argb(const uint8_t* bgr, uint8_t alpha)
{
    return uint32_t(alpha) << 24 | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
}

// 24- and 32-bit uncompressed images; the colour rows and the mask are both
// bottom row first. A 32-bit image with any alpha uses its own alpha.
std::unique_ptr<HICON__> decodeImage(platform::res::ResourceSpan image)
{
    platform::res::ByteReader r{image.data, image.size};
    platform::res::DibHeader header;
    if (!platform::res::readDibHeader(r, &header))
        return nullptr;
    int32_t width = header.width;
    int32_t height = header.height / 2;
    if ((header.bitCount != 24 && header.bitCount != 32) ||
        header.compression != platform::res::kBiRgb || width <= 0 || width > kMaxIconSide ||
        header.height <= 0 || header.height % 2 != 0 || height > kMaxIconSide) {
        return nullptr;
    }
    size_t colourStride = platform::res::dibStride(width, header.bitCount);
    size_t maskStride = platform::res::dibStride(width, 1);
    if (!r.has((colourStride + maskStride) * size_t(height)))
        return nullptr;
    const uint8_t* colour = r.data + r.pos;
    const uint8_t* mask = colour + colourStride * size_t(height);
    size_t bytesPerPixel = header.bitCount / 8;

    bool ownAlpha = false;
    if (header.bitCount == 32) {
        for (size_t i = 3; i < colourStride * size_t(height) && !ownAlpha; i += 4)
            ownAlpha = colour[i] != 0;
    }
    auto icon = std::make_unique<HICON__>();
    icon->width = width;
    icon->height = height;
    icon->argb.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        int32_t row = height - 1 - y;
        const uint8_t* pixels = colour + size_t(row) * colourStride;
        const uint8_t* maskRow = mask + size_t(row) * maskStride;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = pixels + size_t(x) * bytesPerPixel;
            bool transparent = maskRow[x / 8] & (0x80 >> (x % 8));
            uint8_t alpha = ownAlpha ? p[3] : (transparent ? 0 : 255);
            icon->argb[size_t(y) * size_t(width) + size_t(x)] = alpha ? argb(p, alpha) : 0;
        }
    }
    return icon;
}

platform::res::HandleCache<HICON__>& icons()
{
    static platform::res::HandleCache<HICON__> cache;
    return cache;
}

}  // namespace

namespace platform::res {

HICON loadSharedIcon(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    ResourceName groupName = resourceName(name);
    if (HICON__* known = icons().find(groupName))
        return known;
    ResourceSpan group;
    GroupEntry entry;
    if (!findProgramResource(LOWORD(RT_GROUP_ICON), groupName, &group) ||
        !chooseImage(group, &entry))
        return nullptr;
    ResourceName imageName;
    imageName.isOrdinal = true;
    imageName.ordinal = entry.imageId;
    ResourceSpan image;
    if (!findProgramResource(LOWORD(RT_ICON), imageName, &image))
        return nullptr;
    std::unique_ptr<HICON__> icon = decodeImage(image);
    return icon ? icons().keep(groupName, std::move(icon)) : nullptr;
}

}  // namespace platform::res

// A null instance asks for the system's stock icons, which are not offered.
HICON LoadIconA(HINSTANCE instance, LPCSTR iconName)
{
    if (instance == nullptr)
        return nullptr;
    return platform::res::loadSharedIcon(iconName);
}

// Only the system arrow; the window layer shows it as the toolkit's own.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName)
{
    static HICON__ arrow = [] {
        HICON__ cursor;
        cursor.systemCursor = kArrowCursor;
        return cursor;
    }();
    if (instance != nullptr || !IS_INTRESOURCE(cursorName) || LOWORD(cursorName) != kArrowCursor)
        return nullptr;
    return &arrow;
}
