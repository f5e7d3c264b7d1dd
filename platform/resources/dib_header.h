// The 40-byte (or longer) bitmap information header that starts both bitmap
// resources and icon images.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/resources/byte_reader.h"

namespace platform::res {

struct DibHeader {
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows top first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

constexpr uint32_t kBiRgb = 0;
// Larger images are refused rather than allocated.
constexpr int32_t kMaxDibSide = 16384;

inline bool readDibHeader(ByteReader& r, DibHeader* out)
{
    size_t start = r.pos;
    out->headerSize = r.u32();
    out->width = r.s32();
    out->height = r.s32();
    out->planes = r.u16();
    out->bitCount = r.u16();
    out->compression = r.u32();
    r.u32();  // image size
    r.u32();  // horizontal resolution
    r.u32();  // vertical resolution
    out->coloursUsed = r.u32();
    r.u32();  // important colours
    if (!r.ok || out->headerSize < 40 || out->planes != 1)
        return false;
    r.pos = start;
    return r.skip(out->headerSize);
}

// Bytes in one row of `width` pixels at `bitCount`, padded to 4 bytes.
inline size_t dibStride(int32_t width, uint16_t bitCount)
{
    return (size_t(width) * bitCount + 31) / 32 * 4;
}

}  // namespace platform::res
