// The platform chosen before Qt starts, with connection checks that answer
// from a list of live displays.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/backends/qt/display_choice.h"

namespace {

using platform::window::chooseDisplay;
using platform::window::DisplayEnvironment;
using platform::window::DisplayProbes;
using platform::window::X11Screen;

// Debian's Qt 6 platform plugins.
const std::set<std::string> kInstalled = {"eglfs",       "linuxfb",      "minimal", "minimalegl",
                                          "offscreen",   "vkkhrdisplay", "vnc",     "wayland",
                                          "wayland-egl", "xcb"};
// Reached, 24 bits deep, visual class 4, which X11 numbers TrueColor (PseudoColor is 3).
const X11Screen kTrueColour = {true, 24, 4};

// One environment and the exact outcome wanted from it. Both strings are compared whole, so
// rewording a problem message breaks its rows.
struct Case {
    const char* what;
    // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_SESSION_TYPE
    DisplayEnvironment environment;
    std::string platform;  // chosen, or "" for none
    std::string problem;   // the reason when none, "" when one was chosen
};

// Without a list in QT_QPA_PLATFORM, Wayland is tried before X, and the reasons of the platforms
// that failed are joined by "; " in the order tried. With WAYLAND_DISPLAY "gone" and no DISPLAY,
// the Wayland failure therefore comes first and "DISPLAY is not set" second.
TEST(DisplayChoice, TriesThePlatformsInOrderAndSaysWhyNoneWorks)
{
    // Live displays: X ":0" (and ":8", of 8-bit PseudoColor) and Wayland
    // "wayland-1"; descriptor 7 is an open socket.
    int x11Probes = 0, waylandProbes = 0;
    // The members are filled by position: the X11 check, the Wayland check, then the descriptor
    // check. The first two hold references to the counters above, which must outlive them.
    const DisplayProbes probes{
        [&](const std::string& display) {
            ++x11Probes;
            // A default X11Screen counts as not reached, which is how ":129", ":9" and "!!" end in
            // "cannot connect". ":8" is reached, but with class 3 at depth 8, so it is turned down
            // for its screen instead.
            return display == ":0"   ? kTrueColour
                   : display == ":8" ? X11Screen{true, 8, 3}
                                     : X11Screen{};
        },
        [&](const std::string& display) {
            ++waylandProbes;
            // Both "gone" and the default "wayland-0", tried when only XDG_SESSION_TYPE says
            // wayland, fail here.
            return display == "wayland-1";
        },
        [](int descriptor) { return descriptor == 7; },
    };
    const std::string installed = "; installed Qt platforms it runs on: wayland, wayland-egl, xcb";
    // List entries lose their surrounding spaces and match plugins without regard to case, but are
    // otherwise handed back as typed: "XCB" stays "XCB", and arguments after the colon stay too.
    // WAYLAND_SOCKET outranks WAYLAND_DISPLAY: descriptor 99 fails its row although "wayland-1" is
    // live.
    const Case cases[] = {
        {"nothing named", {"", "", "", "", ""}, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"live X", {"", ":0", "", "", ""}, "xcb", ""},
        {"no X server there",
         {"", ":129", "", "", ""},
         "",
         "cannot connect to the X display ':129'"},
        {"garbage DISPLAY", {"", "!!", "", "", ""}, "", "cannot connect to the X display '!!'"},
        {"live Wayland first", {"", ":0", "wayland-1", "", ""}, "wayland", ""},
        {"dead Wayland falls back to X", {"", ":0", "gone", "", ""}, "xcb", ""},
        {"dead Wayland alone",
         {"", "", "gone", "", ""},
         "",
         "cannot connect to the Wayland display 'gone'; DISPLAY is not set"},
        {"Wayland session, default socket",
         {"", "", "", "", "wayland"},
         "",
         "cannot connect to the Wayland display 'wayland-0'; DISPLAY is not set"},
        {"handed-over Wayland socket", {"", "", "", "7", ""}, "wayland", ""},
        {"unknown platform",
         {"bogus", ":0", "", "", ""},
         "",
         "the Qt platform plugin 'bogus' is not installed" + installed},
        {"unknown, then live X", {"bogus;xcb", ":0", "", "", ""}, "xcb", ""},
        {"user's list, in order",
         {" wayland-egl ; xcb", ":0", "wayland-1", "", ""},
         "wayland-egl",
         ""},
        {"user's list, all dead",
         {"xcb;wayland", ":9", "gone", "", ""},
         "",
         "cannot connect to the X display ':9'; cannot connect to the Wayland display 'gone'"},
        {"plugin names ignore case", {"XCB", ":0", "", "", ""}, "XCB", ""},
        {"arguments kept",
         {"wayland-egl:arguments", "", "wayland-1", "", ""},
         "wayland-egl:arguments",
         ""},
        {"an empty list", {";", ":0", "", "", ""}, "", "QT_QPA_PLATFORM names no platform"},
        {"a platform it cannot draw on, then live X",
         {"offscreen;xcb", ":0", "", "", ""},
         "xcb",
         ""},
        {"a screen Qt cannot paint on",
         {"", ":8", "", "", ""},
         "",
         "Qt paints only on TrueColor screens of 16 to 32 bits, and the screen of the X display "
         "':8' is 8-bit PseudoColor"},
        {"junk WAYLAND_SOCKET",
         {"", "", "", "junk", ""},
         "",
         "WAYLAND_SOCKET 'junk' is not a descriptor number; DISPLAY is not set"},
        {"WAYLAND_SOCKET of no socket",
         {"wayland", "", "wayland-1", "99", ""},
         "",
         "WAYLAND_SOCKET 99 is not an open socket"},
        {"negative WAYLAND_SOCKET",
         {"", "", "", "-1", ""},
         "",
         "WAYLAND_SOCKET '-1' is not a descriptor number; DISPLAY is not set"},
        {"unusable WAYLAND_SOCKET, then live X", {"", ":0", "", "99", ""}, "xcb", ""},
    };
    for (const Case& c : cases) {
        const auto choice = chooseDisplay(c.environment, kInstalled, probes);
        // Expectations rather than assertions, so one failing row does not hide the rows after it.
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        EXPECT_EQ(choice.problem, c.problem) << c.what;
    }
    // The table would prove little if the answers came without asking the probes, so each display
    // probe must have run at least once.
    EXPECT_GT(x11Probes, 0);
    EXPECT_GT(waylandProbes, 0);
}

// Each probe here succeeds, so the count shows only how far the search went.
TEST(DisplayChoice, ProbesNothingPastTheFirstPlatformThatWorks)
{
    int probed = 0;
    const DisplayProbes probes{
        [&](const std::string&) {
            ++probed;
            return kTrueColour;
        },
        [&](const std::string&) {
            ++probed;
            return true;
        },
        [](int) { return true; },
    };
    // Both displays would work, so the order of the list alone decides. Here X comes first, the
    // reverse of the order used when no list is given.
    const DisplayEnvironment both = {"xcb;wayland", ":0", "wayland-1", "", ""};
    EXPECT_EQ(chooseDisplay(both, kInstalled, probes).platform, "xcb");
    EXPECT_EQ(probed, 1);
    // A handed-over connection works only once, so it is left for Qt to take.
    EXPECT_EQ(chooseDisplay({"wayland", "", "wayland-1", "9", ""}, kInstalled, probes).platform,
              "wayland");
    // Still 1 from the call before: neither display probe ran again, although "wayland-1" was
    // named as well. The descriptor check does not count itself.
    EXPECT_EQ(probed, 1);
}

// Every platform plugin Debian's Qt 6 ships, as QT_QPA_PLATFORM names it,
// with a live X display there too: only X11 and Wayland are used.
TEST(DisplayChoice, RefusesEveryPlatformItCannotDrawOn)
{
    // With each check succeeding, a refusal can come only from the platform's name.
    const DisplayProbes probes{
        [](const std::string&) { return kTrueColour; },
        [](const std::string&) { return true; },
        [](int) { return true; },
    };
    const std::string runsOn = "; installed Qt platforms it runs on: wayland, wayland-egl, xcb";
    // The plugins of kInstalled without the three in runsOn. Two entries carry arguments, which
    // must not keep them from being recognised.
    const char* const refused[] = {"eglfs",     "linuxfb:fb=/dev/fb0", "minimal",      "minimalegl",
                                   "offscreen", "vkkhrdisplay",        "vnc:port=5998"};
    for (const char* entry : refused) {
        // The message names the plugin without its arguments: "linuxfb:fb=/dev/fb0" gives
        // "linuxfb". Without a colon, find returns npos and substr keeps the whole entry.
        const std::string name = std::string(entry).substr(0, std::string(entry).find(':'));
        // Both displays are named and live, so an empty choice also shows that a list of refused
        // platforms does not fall back to xcb or wayland.
        const auto choice = chooseDisplay({entry, ":0", "wayland-1", "", ""}, kInstalled, probes);
        EXPECT_EQ(choice.platform, "") << entry;
        EXPECT_EQ(choice.problem, "Kelvarin cannot draw on the Qt platform '" + name + "'" + runsOn)
            << entry;
    }
    // The counterpart: under the same probes and environment, the three platforms named in runsOn
    // are chosen.
    for (const char* entry : {"xcb", "wayland", "wayland-egl"})
        EXPECT_EQ(chooseDisplay({entry, ":0", "wayland-1", "", ""}, kInstalled, probes).platform,
                  entry);
}

// Depth and visual class must both fit. Class 3 is refused even at 24 bits, and class 4 is refused
// at 8 or 12 bits, while class 5 (DirectColor) passes at 24.
TEST(DisplayChoice, QtPaintsOnTrueColourScreensOnly)
{
    struct Screen {
        X11Screen screen;
        bool paints;
    };
    const Screen screens[] = {
        {{true, 24, 4}, true}, {{true, 32, 4}, true},  {{true, 16, 4}, true},
        {{true, 15, 4}, true}, {{true, 30, 4}, true},  {{true, 24, 5}, true},
        {{true, 8, 3}, false}, {{true, 8, 4}, false},  {{true, 8, 1}, false},
        {{true, 4, 0}, false}, {{true, 24, 3}, false}, {{true, 12, 4}, false},
        {{true, 0, 0}, false},
    };
    // The rows have no names, so a failure is told by its depth and class.
    for (const Screen& s : screens)
        EXPECT_EQ(platform::window::qtPaintsOn(s.screen), s.paints)
            << s.screen.depth << "-bit class " << s.screen.visualClass;
}

}  // namespace
