// The images of gluBuild2DMipmaps: GLU's power-of-two size and the box-filtered levels below it.
#include "platform/gl/webgl/mipmaps.h"

#include <cstddef>

namespace platform::webgl {
namespace {

// Each target texel averages the source texels its box covers, weighted by
// how much of each it covers.
MipmapLevel scaleBox(const MipmapLevel& source, int width, int height)
{
    MipmapLevel out;
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<size_t>(width) * height * 3);
    // Source texels per target texel, which need not be whole. From 3 wide to 2 it is 1.5: the
    // first target covers texel 0 fully and half of texel 1, the second the other half and texel
    // 2.
    const double xScale = double(source.width) / width;
    const double yScale = double(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * yScale, y1 = (y + 1) * yScale;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * xScale, x1 = (x + 1) * xScale;
            double sum[3] = {0, 0, 0};
            double area = 0;
            // The test against source.height keeps a y1 rounded slightly past the edge from
            // reading beyond the last row.
            for (int sy = int(y0); sy < source.height && sy < y1; ++sy) {
                // The overlap of source row sy with the box, at most 1; w below is the same across
                // columns.
                const double h = (sy + 1 < y1 ? sy + 1 : y1) - (sy > y0 ? sy : y0);
                for (int sx = int(x0); sx < source.width && sx < x1; ++sx) {
                    const double w = (sx + 1 < x1 ? sx + 1 : x1) - (sx > x0 ? sx : x0);
                    const uint8_t* p =
                        &source.rgb[(static_cast<size_t>(sy) * source.width + sx) * 3];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * w * h;
                    area += w * h;
                }
            }
            uint8_t* q = &out.rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Adding 0.5 rounds to the nearest value instead of down.
            for (int c = 0; c < 3; ++c)
                q[c] = area > 0 ? static_cast<uint8_t>(sum[c] / area + 0.5) : 0;
        }
    }
    return out;
}

}  // namespace

// Halves the size until 1 or 3 is left, so three quarters of the next power is where rounding up
// begins: 11 goes 5, 2, 1 and gives 8, while 12 goes 6, 3 and gives 4 × 4 = 16.
int nearestPowerOfTwo(int size)
{
    if (size <= 0)
        return 0;
    unsigned value = unsigned(size);
    int power = 1;
    for (;;) {
        if (value == 1)
            return power;
        if (value == 3)
            return power * 4;
        value >>= 1;
        power *= 2;
    }
}

std::vector<MipmapLevel> mipmapLevels(int width, int height, int components, bool bgr,
                                      int alignment, int maxSize, const uint8_t* pixels)
{
    std::vector<MipmapLevel> levels;
    if (width <= 0 || height <= 0 || !pixels || components < 3)
        return levels;
    MipmapLevel base;
    base.width = width;
    base.height = height;
    base.rgb.resize(static_cast<size_t>(width) * height * 3);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    // Rounds the row up to the alignment, which must be at least 1: 5 RGB pixels are 15 bytes, and
    // 16 with alignment 4.
    const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = pixels + y * stride + static_cast<size_t>(x) * components;
            uint8_t* q = &base.rgb[(static_cast<size_t>(y) * width + x) * 3];
            q[0] = bgr ? p[2] : p[0];
            q[1] = p[1];
            q[2] = bgr ? p[0] : p[2];
        }
    }
    int w = nearestPowerOfTwo(width);
    int h = nearestPowerOfTwo(height);
    // Both sides halve together to keep the proportions: 4096×1024 under a limit of 2048 becomes
    // 2048×512. maxSize must be at least 1 for this to end.
    while (w > maxSize || h > maxSize) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    levels.push_back(w == width && h == height ? base : scaleBox(base, w, h));
    // Each level is made from the one before it, and a side that reaches 1 stays there: 8×2 is
    // followed by 4×1, 2×1 and 1×1.
    while (w > 1 || h > 1) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        levels.push_back(scaleBox(levels.back(), w, h));
    }
    return levels;
}

}  // namespace platform::webgl
