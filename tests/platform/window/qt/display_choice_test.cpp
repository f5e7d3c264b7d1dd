// The platform chosen before Qt starts, with connection checks that answer
// from a list of live displays.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/linux/window/qt/display_choice.h"

namespace {

using platform::window::chooseDisplay;
using platform::window::DisplayEnvironment;
using platform::window::DisplayProbes;

const std::set<std::string> kInstalled = {"offscreen", "wayland", "wayland-egl", "xcb"};

struct Case {
    const char* what;
    // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_SESSION_TYPE
    DisplayEnvironment environment;
    std::string platform;  // chosen, or "" for none
    std::string problem;   // the reason when none, "" when one was chosen
};

TEST(DisplayChoice, TriesThePlatformsInOrderAndSaysWhyNoneWorks)
{
    // Live displays: X ":0" and Wayland "wayland-1".
    int x11Probes = 0, waylandProbes = 0;
    const DisplayProbes probes{
        [&](const std::string& display) { ++x11Probes; return display == ":0"; },
        [&](const std::string& display) { ++waylandProbes; return display == "wayland-1"; },
    };
    const std::string installed =
        "; installed Qt platforms: offscreen, wayland, wayland-egl, xcb";
    const Case cases[] = {
        {"nothing named", {"", "", "", "", ""}, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"live X", {"", ":0", "", "", ""}, "xcb", ""},
        {"no X server there", {"", ":129", "", "", ""}, "",
         "cannot connect to the X display ':129'"},
        {"garbage DISPLAY", {"", "!!", "", "", ""}, "", "cannot connect to the X display '!!'"},
        {"live Wayland first", {"", ":0", "wayland-1", "", ""}, "wayland", ""},
        {"dead Wayland falls back to X", {"", ":0", "gone", "", ""}, "xcb", ""},
        {"dead Wayland alone", {"", "", "gone", "", ""}, "",
         "cannot connect to the Wayland display 'gone'; DISPLAY is not set"},
        {"Wayland session, default socket", {"", "", "", "", "wayland"}, "",
         "cannot connect to the Wayland display 'wayland-0'; DISPLAY is not set"},
        {"handed-over Wayland socket", {"", "", "", "7", ""}, "wayland", ""},
        {"unknown platform", {"bogus", ":0", "", "", ""}, "",
         "the Qt platform plugin 'bogus' is not installed" + installed},
        {"unknown, then live X", {"bogus;xcb", ":0", "", "", ""}, "xcb", ""},
        {"user's list, in order", {" wayland-egl ; xcb", ":0", "wayland-1", "", ""}, "wayland-egl",
         ""},
        {"user's list, all dead", {"xcb;wayland", ":9", "gone", "", ""}, "",
         "cannot connect to the X display ':9'; cannot connect to the Wayland display 'gone'"},
        {"plugin names ignore case", {"XCB", ":0", "", "", ""}, "XCB", ""},
        {"arguments kept", {"offscreen:size=20x20", "", "", "", ""}, "offscreen:size=20x20", ""},
        {"an empty list", {";", ":0", "", "", ""}, "", "QT_QPA_PLATFORM names no platform"},
    };
    for (const Case& c : cases) {
        const auto choice = chooseDisplay(c.environment, kInstalled, probes);
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        EXPECT_EQ(choice.problem, c.problem) << c.what;
    }
    EXPECT_GT(x11Probes, 0);
    EXPECT_GT(waylandProbes, 0);
}

TEST(DisplayChoice, ProbesNothingPastTheFirstPlatformThatWorks)
{
    int probed = 0;
    const DisplayProbes probes{
        [&](const std::string&) { ++probed; return true; },
        [&](const std::string&) { ++probed; return true; },
    };
    const DisplayEnvironment both = {"xcb;wayland", ":0", "wayland-1", "", ""};
    EXPECT_EQ(chooseDisplay(both, kInstalled, probes).platform, "xcb");
    EXPECT_EQ(probed, 1);
    // A handed-over connection works only once, so it is left for Qt to take.
    EXPECT_EQ(chooseDisplay({"wayland", "", "wayland-1", "9", ""}, kInstalled, probes).platform,
              "wayland");
    EXPECT_EQ(probed, 1);
}

}  // namespace
