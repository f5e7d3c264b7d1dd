#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/image.h"
#include "tests/support/poll_until.h"
#include "tests/support/x_connection.h"

namespace image {

namespace {

// A channel of a pixel to 8 bits, whatever its width: a 30-bit screen has 10.
int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / top);
}

Rgb rgbOf(const XImage* x, unsigned long p)
{
    return {channel(p, x->red_mask), channel(p, x->green_mask), channel(p, x->blue_mask)};
}

Image grab(Display* display, unsigned long window)
{
    Image s;
    XWindowAttributes a;
    if (!xconnection::attributes(display, window, &a) || a.map_state != IsViewable)
        return s;
    XImage* x = nullptr;
    {
        const xconnection::IgnoredErrors ignored(display);
        x = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes,
                      ZPixmap);
    }
    if (!x)
        return s;
    s.width = a.width;
    s.height = a.height;
    s.pixels.reserve(size_t(a.width) * size_t(a.height));
    // The server's own 32-bit layout is read row by row; any other through Xlib.
    const bool plain = x->bits_per_pixel == 32 && x->byte_order == LSBFirst &&
                       x->red_mask == 0xff0000 && x->green_mask == 0xff00 && x->blue_mask == 0xff;
    for (int y = 0; y < s.height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(x->data) + size_t(y) * size_t(x->bytes_per_line);
        for (int i = 0; i < s.width; ++i) {
            s.pixels.push_back(plain ? Rgb{row[4 * i + 2], row[4 * i + 1], row[4 * i]}
                                     : rgbOf(x, XGetPixel(x, i, y)));
        }
    }
    XDestroyImage(x);
    return s;
}

}  // namespace

Image fromWindow(unsigned long window)
{
    const xconnection::Connection c;
    return c.display ? grab(c.display, window) : Image{};
}

Image fromScreen()
{
    const xconnection::Connection c;
    return c.display ? grab(c.display, DefaultRootWindow(c.display)) : Image{};
}

bool waitUntilSteady(unsigned long window, std::chrono::milliseconds steady,
                     std::chrono::milliseconds timeout, Image* last)
{
    using Clock = std::chrono::steady_clock;
    *last = fromWindow(window);
    auto since = Clock::now();
    return poll::until(
        [&] {
            Image now = fromWindow(window);
            if (now != *last || now.empty()) {
                *last = std::move(now);
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= steady;
        },
        timeout, std::chrono::milliseconds(50));
}

}  // namespace image
