// The viewer's main window on the desktops people run: its first buffer and
// its outer size, decoration included, on GNOME's compositor (mutter), on
// KDE's (kwin) and on weston, nested in a private Xvfb, read from the client's
// own protocol log;
// its outer size under a window manager (openbox) at fractional and double
// scales, read from the X server; and the About box made transient for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/kwin_session.h"
#include "tests/support/mutter_session.h"
#include "tests/support/openbox_session.h"
#include "tests/support/poll_until.h"
#include "tests/support/wayland_log.h"
#include "tests/support/weston_session.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using wayland_log::Size;

constexpr auto kPatience = 60s;  // generous: the machine running the tests is loaded

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The test's own environment (its HOME keeps the font caches warm) with no
// display but the one named in `changes`.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    return child::environmentWith(changes, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
}

std::string missingProgram(std::initializer_list<const char*> programs)
{
    for (const char* program : programs) {
        if (!xvfb::haveProgram(program))
            return std::string(program) + " is missing: run scripts/install-deps.sh";
    }
    return "";
}

enum class Compositor { weston, mutter, kwin };

struct OnCompositor {
    Compositor compositor;
    int scale;
    Size outer;  // device pixels
};

std::string nameOf(const testing::TestParamInfo<OnCompositor>& info)
{
    const char* const names[] = {"Weston", "Mutter", "Kwin"};
    return names[int(info.param.compositor)] + std::string("AtScale") +
           std::to_string(info.param.scale);
}

// The viewer as a Wayland client, its protocol log on stderr.
class ViewerOnCompositor : public testing::TestWithParam<OnCompositor> {
protected:
    void SetUp() override
    {
        const std::string missing = missingProgram(
            {"Xvfb", "xdotool", "weston", "mutter", "kwin_wayland", "dbus-run-session"});
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_TRUE(xvfb::start(&display)) << "Xvfb did not start";
        std::string runtime;
        std::string socket;
        if (GetParam().compositor == Compositor::weston) {
            ASSERT_TRUE(weston::startNested(&westonSession, 960, 720, GetParam().scale))
                << "weston did not start";
            runtime = westonSession.runtimeDir;
            socket = westonSession.socket;
        } else if (GetParam().compositor == Compositor::kwin) {
            // kwin's window on the X server is its output in device pixels.
            ASSERT_TRUE(kwin::startWindowed(&kwinSession, 960 / GetParam().scale,
                                            720 / GetParam().scale, GetParam().scale))
                << kwinSession.problem;
            runtime = kwinSession.runtime->path();
            socket = kwinSession.socket;
        } else {
            ASSERT_TRUE(mutter::startNested(&mutterSession, 960, 720, GetParam().scale))
                << mutterSession.problem;
            runtime = mutterSession.runtime->path();
            socket = mutterSession.socket;
        }
        viewer = std::make_unique<child::Process>(
            std::vector<std::string>{KELVARIN_VIEWER},
            environmentWith({"XDG_RUNTIME_DIR=" + runtime, "WAYLAND_DISPLAY=" + socket,
                             "QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=1", "KELVARIN_TIMELINE=1"}),
            folder.path());
        ASSERT_TRUE(poll::until([&] { return log().find(" frame presented") != std::string::npos; },
                                kPatience))
            << "the viewer presented no frame";
        ASSERT_FALSE(toplevels().empty());
    }

    void TearDown() override
    {
        viewer.reset();
        kwin::stop(&kwinSession);
        mutter::stop(&mutterSession);
        weston::stop(&westonSession);
        xvfb::stop(&display);
    }

    std::string log() const { return viewer ? viewer->errSoFar() : ""; }
    static bool hasKeyboard(const std::string& log)
    {
        for (size_t at = log.find("wl_keyboard@"); at != std::string::npos;
             at = log.find("wl_keyboard@", at + 1)) {
            const size_t end = log.find('\n', at);
            const std::string line = log.substr(at, end == std::string::npos ? end : end - at);
            if (line.find(".enter(") != std::string::npos && line.find("->") == std::string::npos)
                return true;
        }
        return false;
    }
    std::vector<wayland_log::Toplevel> toplevels() const { return wayland_log::toplevels(log()); }

    xvfb::Session display;
    weston::Session westonSession;
    mutter::Session mutterSession;
    kwin::Session kwinSession;
    child::Scratch folder;
    std::unique_ptr<child::Process> viewer;
};

// The window is laid out before the compositor first sees a buffer: the
// first buffer already has the window's whole size, decoration included.
TEST_P(ViewerOnCompositor, FirstBufferHasTheWindowsFinalSize)
{
    const wayland_log::Toplevel main = toplevels().front();
    EXPECT_EQ(main.firstBuffer, GetParam().outer);
    EXPECT_EQ(main.firstBuffer, main.lastBuffer);
}

// Where Qt draws the decoration (weston, mutter).
class ViewerDecoratedByQt : public ViewerOnCompositor {};

// The decoration Qt draws is part of the window's 533 x 584 device pixels.
// At scale 2 a surface is a whole number of logical pixels, so its width in
// device pixels is even: 534, one more than asked.
TEST_P(ViewerDecoratedByQt, OuterSizeIncludesTheDecoration)
{
    EXPECT_NE(toplevels().front().decoration, wayland_log::Decoration::serverSide);
    Size outer;
    EXPECT_TRUE(poll::until(
        [&] {
            outer = toplevels().front().outerPixels();
            return outer == GetParam().outer;
        },
        kPatience))
        << "outer size " << outer << " in device pixels";
}

// Wayland lets no client place its windows: the About box is made transient
// for the main window, and the compositor puts it over its owner.
TEST_P(ViewerOnCompositor, AboutIsTransientForTheMainWindow)
{
    // The nested compositor takes the keyboard while the pointer is in it.
    ASSERT_EQ(xvfb::run("xdotool mousemove 10 700 sleep 0.2 mousemove 12 702"), 0);
    // A key typed before the compositor hands the viewer its keyboard goes
    // nowhere; the protocol log shows the hand-over (wl_keyboard.enter).
    ASSERT_TRUE(poll::until([&] { return hasKeyboard(log()); }, kPatience))
        << "the compositor gave the viewer no keyboard";
    xvfb::run("xdotool key alt+shift+slash");
    std::vector<wayland_log::Toplevel> windows;
    EXPECT_TRUE(poll::until([&] { return (windows = toplevels()).size() >= 2; }, kPatience))
        << "no About box";
    if (windows.size() >= 2) {
        EXPECT_EQ(windows[1].parent, windows[0].name);
    }
}

// Where the compositor draws it (kwin with its Breeze decoration): Qt states
// no preference through xdg-decoration and kwin picks its own frame, which
// the protocol gives the client no size of. The window's own part has the
// whole outer size; the frame (Breeze's title bar, 37 logical pixels) comes
// around it.
class ViewerDecoratedByTheCompositor : public ViewerOnCompositor {};

TEST_P(ViewerDecoratedByTheCompositor, WindowWithoutTheCompositorsFrameHasTheOuterSize)
{
    Size outer;
    EXPECT_TRUE(poll::until(
        [&] {
            outer = toplevels().front().outerPixels();
            return outer == GetParam().outer;
        },
        kPatience))
        << "window geometry " << outer << " in device pixels";
    EXPECT_EQ(toplevels().front().decoration, wayland_log::Decoration::serverSide);
}

const OnCompositor kWeston1{Compositor::weston, 1, {533, 584}};
const OnCompositor kWeston2{Compositor::weston, 2, {534, 584}};
const OnCompositor kMutter1{Compositor::mutter, 1, {533, 584}};
const OnCompositor kMutter2{Compositor::mutter, 2, {534, 584}};
const OnCompositor kKwin1{Compositor::kwin, 1, {533, 584}};
const OnCompositor kKwin2{Compositor::kwin, 2, {534, 584}};

INSTANTIATE_TEST_SUITE_P(Desktops, ViewerOnCompositor,
                         testing::Values(kWeston1, kWeston2, kMutter1, kMutter2, kKwin1, kKwin2),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Desktops, ViewerDecoratedByQt,
                         testing::Values(kWeston1, kWeston2, kMutter1, kMutter2), nameOf);
INSTANTIATE_TEST_SUITE_P(Desktops, ViewerDecoratedByTheCompositor, testing::Values(kKwin1, kKwin2),
                         nameOf);

// The window's size with the window manager's frame around it, device pixels.
Size outerOnX11(const std::string& xid)
{
    Size size;
    return xvfb::framedSize(xid, &size.width, &size.height) ? size : Size{};
}

// Under openbox, whose frame is whole device pixels at every scale Qt runs at.
class ViewerUnderOpenbox : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string missing = missingProgram({"Xvfb", "xdotool", "xprop", "openbox"});
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_TRUE(xvfb::start(&display)) << "Xvfb did not start";
        const std::string x = "DISPLAY=" + environmentValue("DISPLAY");
        ASSERT_TRUE(openbox::start(&windowManager)) << windowManager.problem;
        viewer = std::make_unique<child::Process>(
            std::vector<std::string>{KELVARIN_VIEWER},
            environmentWith({x, "XDG_RUNTIME_DIR=" + folder.path(), "QT_QPA_PLATFORM=xcb",
                             std::string("QT_SCALE_FACTOR=") + GetParam()}),
            folder.path());
        xid = xvfb::output(
            "timeout 60 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
        ASSERT_FALSE(xid.empty()) << "the viewer showed no window: " << viewer->errSoFar();
        xid.pop_back();
    }

    void TearDown() override
    {
        viewer.reset();
        openbox::stop(&windowManager);
        xvfb::stop(&display);
    }

    xvfb::Session display;
    child::Scratch folder;
    openbox::Session windowManager;
    std::unique_ptr<child::Process> viewer;
    std::string xid;
};

TEST_P(ViewerUnderOpenbox, OuterSizeIsExactInDevicePixels)
{
    Size outer;
    EXPECT_TRUE(poll::until(
        [&] {
            outer = outerOnX11(xid);
            return outer == Size{533, 584};
        },
        kPatience))
        << "outer size " << outer;
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewerUnderOpenbox, testing::Values("1", "1.5", "2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "1.5"
                                        ? std::string("OneAndAHalf")
                                        : std::string("Times") + info.param;
                         });

}  // namespace
