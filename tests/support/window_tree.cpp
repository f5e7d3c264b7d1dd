#include "tests/support/window_tree.h"

#include <vector>

#include "tests/support/x_connection.h"

namespace xwindow {

namespace {

using xconnection::attributes;
using xconnection::Connection;
using xconnection::IgnoredErrors;

std::vector<Window> childrenOf(Display* display, unsigned long window)
{
    std::vector<Window> result;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    const IgnoredErrors ignored(display);
    if (XQueryTree(display, window, &root, &parent, &children, &n)) {
        result.assign(children, children + n);
        if (children)
            XFree(children);
    }
    return result;
}

}  // namespace

Placement placement(unsigned long window)
{
    Placement p;
    const Connection c;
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
    const Connection c;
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
    const Connection c;
    if (!c.display)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Status ok = 0;
    {
        const IgnoredErrors ignored(c.display);
        ok = XQueryTree(c.display, window, &root, &parent, &children, &n);
    }
    if (children)
        XFree(children);
    return ok ? parent : 0;
}

int untitledChildren(unsigned long window)
{
    const Connection c;
    if (!c.display)
        return 0;
    int n = 0;
    for (Window child : childrenOf(c.display, window)) {
        XWindowAttributes a;
        if (!attributes(c.display, child, &a) || a.map_state != IsViewable || a.width <= 1 ||
            a.height <= 1)
            continue;
        char* name = nullptr;
        bool titled = false;
        {
            const IgnoredErrors ignored(c.display);
            titled = XFetchName(c.display, child, &name) && name && *name;
        }
        if (name)
            XFree(name);
        n += !titled;
    }
    return n;
}

}  // namespace xwindow
