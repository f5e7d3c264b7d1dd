#include "tests/support/held_keys.h"

#include <X11/Xlib.h>

#include "tests/support/x_connection.h"
#include "tests/support/xvfb_session.h"

namespace keys {

namespace {

void setAutoRepeat(bool on)
{
    const xconnection::Connection c;
    if (!c.display)
        return;
    if (on)
        XAutoRepeatOn(c.display);
    else
        XAutoRepeatOff(c.display);
}

}  // namespace

bool holdUntil(const std::string& keys, const std::function<bool()>& shown)
{
    setAutoRepeat(false);
    const bool held = xvfb::run("xdotool keydown " + keys) == 0 && shown();
    xvfb::run("xdotool keyup " + keys);
    setAutoRepeat(true);
    return held;
}

}  // namespace keys
