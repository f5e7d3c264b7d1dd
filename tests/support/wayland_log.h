// What a Wayland client asked of its compositor, read from the protocol log
// that libwayland writes on stderr with WAYLAND_DEBUG=1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace wayland_log {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

enum class Decoration { unsaid, clientSide, serverSide };

// One xdg_toplevel, in the order the client made them.
struct Toplevel {
    std::string name;    // "xdg_toplevel@38"
    std::string parent;  // the toplevel it was made transient for, "" for none
    int scale = 1;       // its surface's last buffer scale
    Size geometry;       // its last window geometry, in surface pixels
    Size firstBuffer;    // the first buffer attached to its surface, in buffer pixels
    Size lastBuffer;     // the last one
    // The mode the compositor last configured through xdg-decoration: with
    // serverSide it draws the frame, outside the window geometry.
    Decoration decoration = Decoration::unsaid;
    // The window geometry in buffer (device) pixels: the window's outer size
    // where the client draws its decoration itself.
    Size outerPixels() const { return Size{geometry.width * scale, geometry.height * scale}; }
};

std::vector<Toplevel> toplevels(const std::string& log);

inline std::ostream& operator<<(std::ostream& out, const Size& s)
{
    return out << s.width << "x" << s.height;
}

}  // namespace wayland_log
