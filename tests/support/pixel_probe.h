// The colours a frame shows, and one pixel of the current drawable.
#pragma once

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb kWallX = {24, 41, 106};
constexpr Rgb kFloorAndCeiling = {211, 199, 184};
constexpr Rgb kWallZ = {129, 29, 55};
constexpr Rgb kBlack = {0, 0, 0};

// One pixel of the drawable, in window coordinates (origin lower left).
Rgb pixelAt(int x, int y);
