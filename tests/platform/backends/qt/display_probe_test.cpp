// The connection checks made before Qt starts, against a live Xvfb and a live
// headless weston, and against displays that are named but not there.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include "platform/backends/qt/display_choice.h"
#include "platform/backends/qt/qt_platform_start.h"
#include "tests/support/free_display.h"
#include "tests/support/poll_until.h"
#include "tests/support/weston_session.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using platform::window::canConnectToWayland;
using platform::window::probeX11;

TEST(DisplayProbe, ConnectsToALiveXServerOnly)
{
    xvfb::Session session;
    ASSERT_TRUE(xvfb::start(&session)) << "Xvfb did not start (scripts/install-deps.sh --test)";
    // The session keeps its default depth here, which the expectations below take to be 24.
    const platform::window::X11Screen live = probeX11(":" + std::to_string(session.display));
    EXPECT_TRUE(live.reached);
    EXPECT_EQ(live.depth, 24);
    EXPECT_EQ(live.visualClass, 4) << "TrueColor";
    // A well-formed name with no server behind it and a name that cannot be parsed must both come
    // back as not reached.
    EXPECT_FALSE(probeX11(unusedXDisplay()).reached);
    EXPECT_FALSE(probeX11("garbage!!").reached);
    // The check's connection outlives probeX11, so it is given up while the server is still
    // running.
    platform::window::releaseDisplayChecks();
    xvfb::stop(&session);
}

TEST(DisplayProbe, ReadsTheRootVisualOfAnEightBitScreen)
{
    xvfb::Session session;
    // The depth has to be set before start, which launches the server.
    session.depth = 8;
    ASSERT_TRUE(xvfb::start(&session)) << "Xvfb did not start (scripts/install-deps.sh --test)";
    const platform::window::X11Screen screen = probeX11(":" + std::to_string(session.display));
    EXPECT_TRUE(screen.reached);
    EXPECT_EQ(screen.depth, 8);
    EXPECT_EQ(screen.visualClass, 3) << "PseudoColor";
    // Reached and yet unusable: the same depth 8 and class 3 that the display choice must turn
    // down with a reason of its own.
    EXPECT_FALSE(platform::window::qtPaintsOn(screen));
    platform::window::releaseDisplayChecks();
    xvfb::stop(&session);
}

TEST(DisplayProbe, TheNextClientOfAnXServerFindsItReady)
{
    // An X server resets when its last client leaves and turns new clients
    // away meanwhile; the check's connection must not be that last client.
    // A connection the reset closed under it must fail, not end the test.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    xvfb::Session session;
    ASSERT_TRUE(xvfb::start(&session)) << "Xvfb did not start (scripts/install-deps.sh --test)";
    const std::string display = ":" + std::to_string(session.display);
    int refused = 0;
    // Whether a client meets the reset is a matter of timing, so a single round could pass by
    // luck.
    for (int i = 0; i < 20; ++i) {
        // Until the reset that the last round's release started is over.
        poll::until([&] { return probeX11(display).reached; }, poll::kPatience, 1ms);
        // xcb_connect returns a connection object even when it fails. The failure shows only
        // through xcb_connection_has_error, and the object must be disconnected either way.
        xcb_connection_t* next = xcb_connect(display.c_str(), nullptr);
        refused += xcb_connection_has_error(next) != 0;
        xcb_disconnect(next);
        // Released only after the next client has come and gone. This leaves the server without
        // clients and starts the reset that the next round waits out; released before xcb_connect,
        // it could get that client refused.
        platform::window::releaseDisplayChecks();
    }
    EXPECT_EQ(refused, 0);
    xvfb::stop(&session);
    std::signal(SIGPIPE, previous);
}

TEST(DisplayProbe, ConnectsToALiveWaylandCompositorOnly)
{
    weston::Session weston;
    ASSERT_TRUE(weston::startHeadless(&weston, 320, 240))
        << "weston did not start (scripts/install-deps.sh --test)";
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv below may invalidate the pointer getenv returned. Afterwards saved
    // serves only to tell an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    // A bare socket name is looked up in this directory, while the full path tried second does not
    // depend on it.
    setenv("XDG_RUNTIME_DIR", weston.runtimeDir.c_str(), 1);
    EXPECT_TRUE(canConnectToWayland(weston.socket));
    EXPECT_TRUE(canConnectToWayland(weston.runtimeDir + "/" + weston.socket));
    EXPECT_FALSE(canConnectToWayland("kelvarin-no-such-compositor"));
    if (saved)
        setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    weston::stop(&weston);
}

TEST(DisplayProbe, AHandedOverDescriptorCountsOnlyWhenItIsAnOpenSocket)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_TRUE(platform::window::isOpenSocket(pair[0]));
    // An open descriptor is not enough: a pipe's end is open but is no socket.
    EXPECT_FALSE(platform::window::isOpenSocket(pipeEnds[0]));
    close(pair[0]);
    // This has to follow the close directly, since a descriptor opened in between could be given
    // the same number.
    EXPECT_FALSE(platform::window::isOpenSocket(pair[0]));
    close(pair[1]);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(DisplayProbe, ListsTheInstalledQtPlatformsFromTheirPlugins)
{
    // Reads the Qt installation of the machine running the test, so the plugins named below must
    // be present there.
    const std::set<std::string> installed = platform::window::installedQtPlatforms();
    for (const char* name : {"xcb", "wayland", "offscreen", "minimal"})
        EXPECT_EQ(installed.count(name), 1u) << name;
    EXPECT_EQ(installed.count("bogus"), 0u);
}

}  // namespace
