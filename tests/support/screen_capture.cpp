#include "tests/support/screen_capture.h"

#include "tests/support/poll_until.h"
#include <png.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace screen {

namespace {

// Every call opens its own connection: tests poll from plain helper calls,
// and a window that vanished must not end the test through Xlib's handler.
struct Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool attributes(Display* display, unsigned long window, XWindowAttributes* a)
{
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    const Status ok = XGetWindowAttributes(display, window, a);
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok != 0;
}

std::vector<Window> childrenOf(Display* display, unsigned long window)
{
    std::vector<Window> result;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    if (XQueryTree(display, window, &root, &parent, &children, &n)) {
        result.assign(children, children + n);
        if (children)
            XFree(children);
    }
    XSetErrorHandler(previous);
    return result;
}

}  // namespace

bool near(Rgb p, Rgb colour, int tolerance)
{
    return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
           std::abs(p.b - colour.b) <= tolerance;
}

int Shot::count(Rgb colour, int top, int bottom, int tolerance) const
{
    int n = 0;
    for (int y = top < 0 ? 0 : top; y < bottom && y < height; ++y) {
        for (int x = 0; x < width; ++x)
            n += near(at(x, y), colour, tolerance);
    }
    return n;
}

Shot grab(unsigned long window)
{
    Shot s;
    Connection c;
    XWindowAttributes a;
    if (!c.display || !attributes(c.display, window, &a) || a.map_state != IsViewable)
        return s;
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XImage* image = XGetImage(c.display, window, 0, 0, unsigned(a.width), unsigned(a.height),
                              AllPlanes, ZPixmap);
    XSync(c.display, False);
    XSetErrorHandler(previous);
    if (!image)
        return s;
    s.width = a.width;
    s.height = a.height;
    s.pixels.reserve(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            s.pixels.push_back({int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)});
        }
    }
    XDestroyImage(image);
    return s;
}

bool readPng(const std::string& path, Shot* shot)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr))
        return false;
    shot->width = int(png.width);
    shot->height = int(png.height);
    shot->pixels.clear();
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        shot->pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return true;
}

Placement placement(unsigned long window)
{
    Placement p;
    Connection c;
    XWindowAttributes a;
    if (!c.display || !attributes(c.display, window, &a))
        return p;
    Window child = 0;
    XTranslateCoordinates(c.display, window, a.root, 0, 0, &p.x, &p.y, &child);
    p.window = window;
    p.width = a.width;
    p.height = a.height;
    return p;
}

Placement largestChild(unsigned long window)
{
    Placement best;
    Connection c;
    if (!c.display)
        return best;
    for (Window child : childrenOf(c.display, window)) {
        XWindowAttributes a;
        if (!attributes(c.display, child, &a) || a.map_state != IsViewable)
            continue;
        if (a.width * a.height > best.width * best.height) {
            best = placement(child);
        }
    }
    return best;
}

unsigned long parentOf(unsigned long window)
{
    Connection c;
    if (!c.display)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    const Status ok = XQueryTree(c.display, window, &root, &parent, &children, &n);
    XSetErrorHandler(previous);
    if (children)
        XFree(children);
    return ok ? parent : 0;
}

int untitledChildren(unsigned long window)
{
    Connection c;
    if (!c.display)
        return 0;
    int n = 0;
    for (Window child : childrenOf(c.display, window)) {
        XWindowAttributes a;
        if (!attributes(c.display, child, &a) || a.map_state != IsViewable || a.width <= 1 ||
            a.height <= 1)
            continue;
        char* name = nullptr;
        XErrorHandler previous = XSetErrorHandler(ignoreErrors);
        const bool titled = XFetchName(c.display, child, &name) && name && *name;
        XSetErrorHandler(previous);
        if (name)
            XFree(name);
        n += !titled;
    }
    return n;
}

bool waitUntilSteady(unsigned long window, std::chrono::milliseconds steady,
                     std::chrono::milliseconds timeout, Shot* shot)
{
    Shot last = grab(window);
    auto since = Clock::now();
    return poll::until(
        [&] {
            Shot now = grab(window);
            if (now != last || now.width == 0) {
                last = std::move(now);
                since = Clock::now();
                return false;
            }
            if (Clock::now() - since < steady)
                return false;
            *shot = std::move(last);
            return true;
        },
        timeout, std::chrono::milliseconds(50));
}

}  // namespace screen
