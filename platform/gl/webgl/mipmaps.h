// gluBuild2DMipmaps's images: the picture scaled to the power-of-two size
// GLU chooses and halved level by level down to 1×1, as 8-bit RGB.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::webgl {

struct MipmapLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // tightly packed rows, bottom row first
};

// GLU's size for a side: the power of two nearest to it, in GLU's sense.
int nearestPowerOfTwo(int size);

// The levels of an image of `components`-byte pixels (3 for RGB, or BGR
// when `bgr`), its rows padded to `alignment`; empty for an empty image.
std::vector<MipmapLevel> mipmapLevels(int width, int height, int components, bool bgr,
                                      int alignment, int maxSize, const uint8_t* pixels);

}  // namespace platform::webgl
