// The two connection checks: a real connection, made the way the toolkit's
// X11 and Wayland platforms make theirs.
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <vector>

#include "platform/linux/window/qt/display_choice.h"

namespace platform::window {
namespace {

std::vector<xcb_connection_t*> heldConnections;

}  // namespace

bool canConnectToX11(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    heldConnections.push_back(connection);
    return true;
}

void releaseDisplayChecks()
{
    for (xcb_connection_t* connection : heldConnections)
        xcb_disconnect(connection);
    heldConnections.clear();
}

bool canConnectToWayland(const std::string& display)
{
    wl_display* connection = wl_display_connect(display.c_str());
    if (!connection)
        return false;
    wl_display_disconnect(connection);
    return true;
}

}  // namespace platform::window
