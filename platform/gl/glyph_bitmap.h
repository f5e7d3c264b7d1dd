// One character of a font as glBitmap draws it: the bits, bottom row first,
// each row padded to 4 bytes, where the bitmap sits against the raster
// position, and how far it moves it. wglUseFontBitmapsA compiles these into
// display lists; the browser build's table holds them rasterised beforehand.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    float xOrigin = 0;
    float yOrigin = 0;
    float advance = 0;  // whole pixels
    std::vector<uint8_t> rows;
};

}  // namespace platform
