// The one way tests read pixels: a picture from wherever it was drawn (an X
// window or the whole screen, a PNG file the snapshot tool or a compositor
// wrote, the current GL drawable) in one plain record, and the questions the
// tests ask of it.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace image {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& p);

// Each channel within tolerance of the colour.
bool near(Rgb p, Rgb colour, int tolerance);

// Pixel columns [left, right) and rows [top, bottom), rows counted from the top.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Box& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // rows top first

    bool empty() const { return width == 0 || height == 0; }
    Box whole() const { return {0, 0, width, height}; }
    Rgb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // As GL counts a drawable's pixels: origin at the lower left.
    Rgb atGl(int x, int y) const { return at(x, height - 1 - y); }
    bool operator==(const Image& o) const
    {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
    bool operator!=(const Image& o) const { return !(*this == o); }
};

// Pixels within tolerance of the colour, in the part of `box` inside the image.
int count(const Image& image, const Box& box, Rgb colour, int tolerance);
// The smallest box around every pixel within tolerance of any of the
// colours; empty when there is none.
Box boundingBox(const Image& image, const std::vector<Rgb>& colours, int tolerance);
// The smallest box, inside `region`, around every pixel in which two
// pictures of one size differ; empty when they agree there.
Box changedBox(const Image& a, const Image& b, const Box& region);
bool sameIn(const Image& a, const Image& b, const Box& region);
// How many pixels of `region` differ between two pictures of one size (-1
// for two sizes), and in `first`, where the first of them is and how.
int differing(const Image& a, const Image& b, const Box& region, std::string* first = nullptr);
// The part of the picture in `box`, which must lie inside it.
Image crop(const Image& image, const Box& box);

// A picture of packed 8-bit RGB bytes, rows top first.
Image fromRgbBytes(int width, int height, const std::vector<unsigned char>& rgb);
// The window's pixels as the screen shows them; empty if it is gone or not
// mapped. On the X server of DISPLAY.
Image fromWindow(unsigned long window);
// The whole screen: the root window.
Image fromScreen();
// Reads the window until its picture has not changed for `steady`, into
// `last`; false when it kept changing (or was gone) until the timeout.
bool waitUntilSteady(unsigned long window, std::chrono::milliseconds steady,
                     std::chrono::milliseconds timeout, Image* last);
// An RGB(A) PNG, alpha dropped; false if it cannot be read.
bool fromPng(const std::string& path, Image* image);
// The lower-left width x height pixels of the current GL drawable, read as
// the snapshot tool reads its frame (in kelvarin_frame_image, which links
// the render layer).
Image fromFrame(int width, int height);

}  // namespace image
