// Which window-system platform the toolkit is to start on, decided before it
// starts: a toolkit that finds no display it can reach aborts the process,
// and the user should instead hear which display could not be reached.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace platform::window {

// The environment variables that name a display.
struct DisplayEnvironment {
    std::string qtPlatform;      // QT_QPA_PLATFORM: platforms to try, ';' between
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string waylandSocket;   // WAYLAND_SOCKET: a connection the compositor handed over
    std::string sessionType;     // XDG_SESSION_TYPE
};

// Whether a client can connect to the named display right now.
struct DisplayProbes {
    std::function<bool(const std::string&)> x11;
    std::function<bool(const std::string&)> wayland;
};

struct DisplayChoice {
    std::string platform;  // the platform entry to start, arguments included; empty if none
    std::string problem;   // when there is none: what was tried and why it failed
};

// Tries the platforms in the toolkit's order: those in QT_QPA_PLATFORM, or
// else Wayland (when a Wayland session is named) before X11. `installed`
// holds the platform names the toolkit has plugins for, in lower case.
DisplayChoice chooseDisplay(const DisplayEnvironment& environment,
                            const std::set<std::string>& installed, const DisplayProbes& probes);

DisplayEnvironment displayEnvironment();

// Connection checks that open a real connection. One to an X server that
// worked stays open until releaseDisplayChecks(): the server resets when its
// last client leaves and turns new clients away meanwhile, and the next
// client is the toolkit's.
bool canConnectToX11(const std::string& display);
bool canConnectToWayland(const std::string& display);
void releaseDisplayChecks();

}  // namespace platform::window
