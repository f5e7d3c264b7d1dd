// What a test under the private Xvfb sees: a window's pixels, PNG files drawn
// by the snapshot tool, the window tree, and waiting for the screen to change.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace screen {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Each channel within tolerance of the colour.
bool near(Rgb p, Rgb colour, int tolerance);

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // rows top first

    Rgb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const Shot& o) const
    {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
    bool operator!=(const Shot& o) const { return !(*this == o); }
    // Pixels of about the given colour in rows [top, bottom).
    int count(Rgb colour, int top, int bottom, int tolerance = 12) const;
};

// The window's pixels as the screen shows them; empty if it is gone.
Shot grab(unsigned long window);
// An RGB PNG; false if it cannot be read.
bool readPng(const std::string& path, Shot* shot);

struct Placement {
    unsigned long window = 0;
    int x = 0;  // of the top left corner, on the root window
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the window is; a zero window if it is gone.
Placement placement(unsigned long window);
// The largest mapped child window: the client area, where the GL drawable
// has a window of its own; a zero window if there is none.
Placement largestChild(unsigned long window);
unsigned long parentOf(unsigned long window);
// Mapped children larger than 1x1 that have no title: menus, among others.
int untitledChildren(unsigned long window);

using Clock = std::chrono::steady_clock;

// Grabs until the picture has not changed for `steady`; false when it kept
// changing until the timeout.
bool waitUntilSteady(unsigned long window, std::chrono::milliseconds steady,
                     std::chrono::milliseconds timeout, Shot* shot);

}  // namespace screen
