// An offscreen frame set up the way the viewer sets up its window: the
// viewport fitted to the client area, the projection from that viewport.
#pragma once

#include "platform/win32.h"

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb kWallX = {24, 41, 106};
constexpr Rgb kFloorAndCeiling = {211, 199, 184};
constexpr Rgb kWallZ = {129, 29, 55};
constexpr Rgb kBlack = {0, 0, 0};

struct OffscreenScene {
    HDC dc = nullptr;
    int width = 0;
    int height = 0;
};

// False if no offscreen GL is available.
bool openScene(OffscreenScene* scene, int clientWidth, int clientHeight);
void closeScene(OffscreenScene* scene);

// One pixel of the drawable, in window coordinates (origin lower left).
Rgb pixelAt(int x, int y);
