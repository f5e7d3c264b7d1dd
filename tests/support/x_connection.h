// A connection of one call's own to the X server of DISPLAY: tests poll from
// plain helper calls, and a window that vanished must not end the test
// through Xlib's error handler.
#pragma once

#include <X11/Xlib.h>

namespace xconnection {

struct Connection {
    Display* display = XOpenDisplay(nullptr);
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

// Xlib's errors ignored until it goes, after the requests made meanwhile
// have been answered.
class IgnoredErrors {
public:
    explicit IgnoredErrors(Display* display)
        : display_(display), previous_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }))
    {}
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;
    ~IgnoredErrors()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }

private:
    Display* display_;
    XErrorHandler previous_;
};

inline bool attributes(Display* display, unsigned long window, XWindowAttributes* a)
{
    const IgnoredErrors ignored(display);
    return XGetWindowAttributes(display, window, a) != 0;
}

}  // namespace xconnection
