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

// What a check of an X display found: whether a client reached it, and the
// root visual of the screen it names, the visual Qt paints its windows in.
struct X11Screen {
    bool reached = false;
    int depth = 0;        // bits a pixel
    int visualClass = 0;  // the core protocol's: 3 PseudoColor, 4 TrueColor, 5 DirectColor, ...
};

// What can be reached right now.
struct DisplayProbes {
    std::function<X11Screen(const std::string&)> x11;
    // Whether a client can connect to the named Wayland display.
    std::function<bool(const std::string&)> wayland;
    // Whether a descriptor handed over in WAYLAND_SOCKET is an open socket.
    std::function<bool(int)> socket;
};

struct DisplayChoice {
    std::string platform;  // the platform entry to start, arguments included; empty if none
    std::string problem;   // when there is none: what was tried and why it failed
};

// Whether the program can draw on the platform of this plugin name (lower
// case): X11 (xcb), with a GLX window of its own, and Wayland, with a
// composited GL widget. The others have no windows it can draw on in OpenGL.
bool drawsOnPlatform(const std::string& plugin);

// Whether Qt can paint widgets on an X screen of this root visual: a true or
// direct colour one of 15 bits or more. On others (8-bit PseudoColor, grey
// scales) every window stays unpainted, message boxes included.
bool qtPaintsOn(const X11Screen& screen);

// Tries the platforms in the toolkit's order: those in QT_QPA_PLATFORM, or
// else Wayland (when a Wayland session is named) before X11, skipping those
// the program cannot draw on. `installed` holds the platform names the
// toolkit has plugins for, in lower case.
DisplayChoice chooseDisplay(const DisplayEnvironment& environment,
                            const std::set<std::string>& installed, const DisplayProbes& probes);

DisplayEnvironment displayEnvironment();

// Checks that open a real connection. One to an X server that worked stays
// open until releaseDisplayChecks(): the server resets when its last client
// leaves and turns new clients away meanwhile, and the next client is the
// toolkit's.
X11Screen probeX11(const std::string& display);
bool canConnectToWayland(const std::string& display);
bool isOpenSocket(int descriptor);
void releaseDisplayChecks();

}  // namespace platform::window
