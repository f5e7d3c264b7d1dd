// The records behind GDI handles. Bitmaps come from the resource reader,
// fonts from CreateFontA; both are read back through GetObjectA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"

struct GdiObject {
    virtual ~GdiObject() = default;
    // Fills `out` with the object's GetObjectA record; returns bytes written, 0 if it does not fit.
    virtual int describe(int size, void* out) const = 0;
};

// A DIB section: 24-bit BGR rows, bottom row first, each padded to 4 bytes.
struct HBITMAP__ : GdiObject {
    LONG width = 0;
    LONG height = 0;
    LONG widthBytes = 0;
    WORD bitsPixel = 24;
    std::vector<uint8_t> bits;
    int describe(int size, void* out) const override;
};

struct HFONT__ : GdiObject {
    int height = 0;
    int width = 0;
    int weight = 0;
    bool italic = false;
    DWORD charSet = 0;
    DWORD quality = 0;
    std::string faceName;
    int describe(int size, void* out) const override;
};
