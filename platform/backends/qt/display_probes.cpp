// The two connection checks: a real connection, made the way the toolkit's
// X11 and Wayland platforms make theirs.
#include <sys/stat.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <vector>

#include "platform/backends/qt/display_choice.h"

namespace platform::window {
namespace {

// Connections that worked, owned here until releaseDisplayChecks() closes them.
std::vector<xcb_connection_t*> heldConnections;

}  // namespace

X11Screen probeX11(const std::string& display)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    // xcb_connect() returns an object even when it fails, never null, so the error must be asked
    // for and the failed connection still freed.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return {};
    }
    heldConnections.push_back(connection);
    X11Screen found;
    found.reached = true;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // For ":0.1" screenNumber is 1, so one step is taken. A number past the last screen leaves the
    // result reached but with depth 0, which qtPaintsOn() refuses.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return found;
    const xcb_screen_t* screen = screens.data;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            // A visual does not carry its depth; that comes from the depth list it is found in.
            if (visuals.data->visual_id == screen->root_visual) {
                found.depth = depths.data->depth;
                found.visualClass = visuals.data->_class;
            }
        }
    }
    return found;
}

void releaseDisplayChecks()
{
    for (xcb_connection_t* connection : heldConnections)
        xcb_disconnect(connection);
    // Emptied so that a second call cannot disconnect the same connections again.
    heldConnections.clear();
}

bool isOpenSocket(int descriptor)
{
    struct stat status = {};
    // fstat() fails on a closed descriptor and takes nothing from an open one, so the connection
    // is left for the toolkit.
    return fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode);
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
