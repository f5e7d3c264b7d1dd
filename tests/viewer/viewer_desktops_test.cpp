// The viewer's main window on the desktops people run: its first buffer and
// its outer size, decoration included, on GNOME's compositor (mutter), on
// KDE's (kwin) and on weston, nested in a private Xvfb, read from the client's
// own protocol log;
// its outer size under a window manager (openbox) at fractional and double
// scales, read from the X server; and the About box made transient for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/kwin_session.h"
#include "tests/support/mutter_session.h"
#include "tests/support/openbox_session.h"
#include "tests/support/poll_until.h"
#include "tests/support/room_colours.h"
#include "tests/support/wayland_log.h"
#include "tests/support/weston_session.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using wayland_log::Size;

constexpr auto kPatience = poll::kPatience;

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
        // At scale 2 the window is twice as large in device pixels: the
        // compositor's output and the screen it is nested in grow to hold it.
        const int scale = GetParam().scale;
        const Size output = scale == 1 ? Size{960, 720} : Size{1400, 1400};
        display.width = output.width + 200;
        display.height = output.height + 100;
        ASSERT_TRUE(xvfb::start(&display)) << "Xvfb did not start";
        std::string runtime;
        std::string socket;
        if (GetParam().compositor == Compositor::weston) {
            ASSERT_TRUE(weston::startNested(&westonSession, output.width, output.height, scale))
                << "weston did not start";
            runtime = westonSession.runtimeDir;
            socket = westonSession.socket;
        } else if (GetParam().compositor == Compositor::kwin) {
            // kwin's window on the X server is its output in device pixels.
            ASSERT_TRUE(kwin::startWindowed(&kwinSession, output.width / scale,
                                            output.height / scale, scale))
                << kwinSession.problem;
            runtime = kwinSession.runtime->path();
            socket = kwinSession.socket;
        } else {
            ASSERT_TRUE(mutter::startNested(&mutterSession, output.width, output.height, scale))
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
    // Waits until the main window's outer size in device pixels is the one
    // this case expects; `outer` is the last one seen.
    bool outerComesToTheExpected(Size* outer) const
    {
        return poll::until(
            [&] {
                *outer = toplevels().front().outerPixels();
                return *outer == GetParam().outer;
            },
            kPatience);
    }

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

// The decoration Qt draws is part of the window's outer size: 533 x 584 at
// scale 1, twice that in device pixels at scale 2.
TEST_P(ViewerDecoratedByQt, OuterSizeIncludesTheDecoration)
{
    EXPECT_NE(toplevels().front().decoration, wayland_log::Decoration::serverSide);
    Size outer;
    EXPECT_TRUE(outerComesToTheExpected(&outer)) << "outer size " << outer << " in device pixels";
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

const OnCompositor kWeston1{Compositor::weston, 1, {533, 584}};
const OnCompositor kWeston2{Compositor::weston, 2, {1066, 1168}};
const OnCompositor kMutter1{Compositor::mutter, 1, {533, 584}};
const OnCompositor kMutter2{Compositor::mutter, 2, {1066, 1168}};
const OnCompositor kKwin1{Compositor::kwin, 1, {533, 584}};
const OnCompositor kKwin2{Compositor::kwin, 2, {1066, 1168}};

using image::Box;

int centreX(const Box& b)
{
    return (b.left + b.right) / 2;
}

std::string describe(const Box& b)
{
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" +
           std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
}

// The main window's drawing: where its ceiling and floor colour lies.
Box sceneIn(const image::Image& shot)
{
    return image::boundingBox(shot, {colours::kFloorAndCeiling}, 6);
}

// What Qt fills a dialog and its decoration with.
constexpr image::Rgb kDialogColour = {239, 239, 239};

// The dialog: the `size` rectangle that holds the most pixels of the dialog
// colour Qt fills it and its decoration with; with how many it holds.
Box dialogIn(const image::Image& shot, Size size, long* held)
{
    const int w = shot.width, h = shot.height;
    std::vector<long> sums(size_t(w + 1) * size_t(h + 1), 0);  // summed-area table
    const auto at = [&](int x, int y) -> long& {
        return sums[size_t(y) * size_t(w + 1) + size_t(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) +
                               (image::near(shot.at(x, y), kDialogColour, 2) ? 1 : 0);
    Box best;
    *held = -1;
    for (int y = 0; y + size.height <= h; ++y)
        for (int x = 0; x + size.width <= w; ++x) {
            const long n = at(x + size.width, y + size.height) - at(x, y + size.height) -
                           at(x + size.width, y) + at(x, y);
            if (n > *held)
                *held = n, best = Box{x, y, x + size.width, y + size.height};
        }
    return best;
}

std::string rootWindow()
{
    const std::string info = xvfb::output("xwininfo -root");
    const size_t at = info.find("Window id: ");
    return at == std::string::npos ? "" : info.substr(at + 11, info.find(' ', at + 11) - at - 11);
}

// GNOME's compositor centres a window over its parent when it knows it as a
// dialog. It centres across and puts it a third of the way down; its halving
// in logical pixels of odd widths leaves up to one logical pixel.
class AboutOnMutter : public ViewerOnCompositor {};

TEST_P(AboutOnMutter, AboutOpensCentredOverTheMainWindow)
{
    const unsigned long root = std::stoul(rootWindow(), nullptr, 16);
    const int scale = GetParam().scale;
    ASSERT_EQ(xvfb::run("xdotool mousemove 10 700 sleep 0.2 mousemove 12 702"), 0);
    ASSERT_TRUE(poll::until([&] { return hasKeyboard(log()); }, kPatience))
        << "the compositor gave the viewer no keyboard";
    const Box scene = sceneIn(image::fromWindow(root));
    ASSERT_GT(scene.right, scene.left) << "no main window on the screen";
    // The picture starts inside the decoration's left border, 3 logical
    // pixels; the window is its outer width across from there.
    const int mainLeft = scene.left - 3 * scale;
    const int mainCentreX = mainLeft + toplevels().front().outerPixels().width / 2;
    xvfb::run("xdotool key alt+shift+slash");
    Size about;
    ASSERT_TRUE(poll::until(
        [&] {
            const std::vector<wayland_log::Toplevel> windows = toplevels();
            if (windows.size() < 2)
                return false;
            about = windows[1].outerPixels();
            return about.width > 0 && about.height > 0;
        },
        kPatience))
        << "no About box";
    // Until it shows: most of its rectangle is the dialog colour.
    Box dialog;
    long held = 0;
    EXPECT_TRUE(poll::until(
        [&] {
            dialog = dialogIn(image::fromWindow(root), about, &held);
            return held * 4 >= 3L * about.width * about.height;
        },
        kPatience))
        << "the About box did not show: " << held << " of " << about.width * about.height;
    // The compositor may show it before it places it: where it comes to rest.
    image::Image still;
    ASSERT_TRUE(image::waitUntilSteady(root, std::chrono::milliseconds(500), kPatience, &still))
        << "the screen kept changing";
    dialog = dialogIn(still, about, &held);
    const std::string where = "About at " + describe(dialog) + ", the main window's picture at " +
                              describe(scene) + ", its centre across " +
                              std::to_string(mainCentreX);
    EXPECT_LE(std::abs(centreX(dialog) - mainCentreX), scale) << where;
    EXPECT_GE(dialog.top, scene.top) << where;
    EXPECT_LE(dialog.bottom, scene.bottom) << where;
}

INSTANTIATE_TEST_SUITE_P(Desktops, AboutOnMutter, testing::Values(kMutter1, kMutter2), nameOf);

// Whether a line of the log after `from` holds every one of `parts`.
bool lineWith(const std::string& log, size_t from, const std::vector<std::string>& parts)
{
    for (size_t at = from; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            return true;
        at = end + 1;
    }
    return false;
}

// The wl_surface of the client's second xdg_toplevel, "" until there is one.
std::string secondToplevelSurface(const std::string& log)
{
    size_t at = log.find(".get_toplevel(");
    at = at == std::string::npos ? at : log.find(".get_toplevel(", at + 1);
    if (at == std::string::npos)
        return "";
    const size_t made = log.rfind(".get_xdg_surface(", at);
    const size_t from = made == std::string::npos ? made : log.find("wl_surface@", made);
    if (from == std::string::npos || from > at)
        return "";
    return log.substr(from, log.find(')', from) - from);
}

// Qt's own decoration draws minimise and maximise boxes on every dialog
// (18 logical pixels wide, 5 apart, 8 from the right, centred in a title bar
// of 30). The About box has neither in its style, so it never stays
// minimised nor maximised. Weston minimises it, with no way back; mutter
// will not minimise a modal dialog but maximises it.
class AboutBoxes : public ViewerOnCompositor {};

TEST_P(AboutBoxes, AboutComesBackFromTheDecorationsBoxes)
{
    const bool minimise = GetParam().compositor == Compositor::weston;
    const unsigned long root = std::stoul(rootWindow(), nullptr, 16);
    ASSERT_EQ(xvfb::run("xdotool mousemove 10 700 sleep 0.2 mousemove 12 702"), 0);
    ASSERT_TRUE(poll::until([&] { return hasKeyboard(log()); }, kPatience))
        << "the compositor gave the viewer no keyboard";
    xvfb::run("xdotool key alt+shift+slash");
    Size about;
    ASSERT_TRUE(poll::until(
        [&] {
            const std::vector<wayland_log::Toplevel> windows = toplevels();
            about = windows.size() >= 2 ? windows[1].outerPixels() : Size{};
            return about.width > 0 && about.height > 0;
        },
        kPatience))
        << "no About box";
    const auto shown = [&](Box* where) {
        long held = 0;
        image::Image still;
        if (!image::waitUntilSteady(root, std::chrono::milliseconds(500), kPatience, &still))
            return false;
        *where = dialogIn(still, about, &held);
        return held * 4 >= 3L * about.width * about.height;
    };
    Box before;
    ASSERT_TRUE(poll::until([&] { return shown(&before); }, kPatience)) << "About did not show";
    const int fromRight = minimise ? 63 : 40;
    const std::string surface = secondToplevelSurface(log());
    ASSERT_FALSE(surface.empty());
    const size_t since = log().size();
    const std::string to =
        std::to_string(before.right - fromRight) + " " + std::to_string(before.top + 15);
    // A click before the pointer is in the box goes to whatever it was over.
    // The nested compositor follows the pointer once it has seen it come into
    // its window (the screen is 1024 x 768, the compositor's window 960 x 720).
    ASSERT_TRUE(poll::until(
        [&] {
            xvfb::run("xdotool mousemove 1000 740 sleep 0.1 mousemove " + to +
                      " sleep 0.1 mousemove " + to);
            return lineWith(log(), since, {"wl_pointer@", ".enter(", surface + ","});
        },
        kPatience))
        << "the pointer never entered About (" << surface << ") at " << describe(before)
        << " on its way to " << to;
    xvfb::run("xdotool click 1");
    const std::string request = minimise ? ".set_minimized()" : ".set_maximized()";
    ASSERT_TRUE(
        poll::until([&] { return log().find(request, since) != std::string::npos; }, kPatience))
        << "the click asked for no " << request;
    Box after;
    EXPECT_TRUE(poll::until([&] { return shown(&after); }, kPatience)) << "About did not come back";
    if (!minimise) {
        EXPECT_EQ(describe(after), describe(before));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, AboutBoxes, testing::Values(kWeston1, kMutter1), nameOf);

// Where the compositor draws it (kwin with its Breeze decoration): Qt states
// no preference through xdg-decoration and kwin picks its own frame, which
// the protocol gives the client no size of. The window's own part has the
// whole outer size; the frame (Breeze's title bar, 37 logical pixels) comes
// around it.
class ViewerDecoratedByTheCompositor : public ViewerOnCompositor {};

TEST_P(ViewerDecoratedByTheCompositor, WindowWithoutTheCompositorsFrameHasTheOuterSize)
{
    Size outer;
    EXPECT_TRUE(outerComesToTheExpected(&outer))
        << "window geometry " << outer << " in device pixels";
    EXPECT_EQ(toplevels().front().decoration, wayland_log::Decoration::serverSide);
}

// The rows of a picture, in its top third, that hold the label's black.
std::pair<int, int> labelRows(const image::Image& s)
{
    int top = s.height, bottom = 0;
    for (int y = 0; y < s.height / 3; ++y) {
        if (image::count(s, {0, y, s.width, y + 1}, colours::kLabel, 0) > 0) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    return {top, bottom};
}

// The first frame, which fills the laid-out client area from its corner, is
// the snapshot tool's frame at the compositor's scale and that size outside
// the label: the label is placed for the viewport's corner in the client
// area, which the next size message applies. Its font is the scale's.
class FirstFrameOnCompositor : public ViewerOnCompositor {};

TEST_P(FirstFrameOnCompositor, IsTheSnapshotAtTheScaleOutsideTheLabel)
{
    const int scale = GetParam().scale;
    const unsigned long root = std::stoul(rootWindow(), nullptr, 16);
    const std::string png = folder.path("snapshot.png");
    image::Image drawn;
    Box box;
    int liveTop = 0, liveBottom = 0, drawnTop = 0, drawnBottom = 0, differs = -1;
    std::string first;
    // A compositor may still fade or zoom the window in: the picture it
    // comes to, and the snapshot at that picture's size.
    EXPECT_TRUE(poll::until(
        [&] {
            image::Image shot;
            if (!image::waitUntilSteady(root, std::chrono::milliseconds(300), kPatience, &shot))
                return false;
            box = image::boundingBox(
                shot, {colours::kXWalls, colours::kZWalls, colours::kFloorAndCeiling}, 2);
            if (box.width() < 500 * scale || box.height() < 500 * scale)
                return false;
            if (drawn.width != box.width() || drawn.height != box.height()) {
                const std::string size =
                    std::to_string(box.width()) + "x" + std::to_string(box.height());
                if (xvfb::run(std::string(KELVARIN_SNAPSHOT) + " " + png + " --size " + size +
                              " --scale " + std::to_string(scale)) != 0 ||
                    !image::fromPng(png, &drawn))
                    return false;
                std::tie(drawnTop, drawnBottom) = labelRows(drawn);
            }
            const image::Image live = image::crop(shot, box);
            std::tie(liveTop, liveBottom) = labelRows(live);
            const int top = std::min(liveTop, drawnTop);
            const int bottom = std::max(liveBottom, drawnBottom);
            std::string below;
            differs = image::differing(live, drawn, {0, 0, live.width, top}, &first);
            differs += image::differing(live, drawn, {0, bottom, live.width, live.height}, &below);
            first = first.empty() ? below : first;
            return differs == 0;
        },
        kPatience))
        << differs << " pixels differ, " << first << " in a " << box.width() << "x" << box.height()
        << " picture";
    EXPECT_LT(drawnTop, drawnBottom) << "no label in the snapshot";
    EXPECT_LT(liveTop, liveBottom) << "no label in the window";
    EXPECT_EQ(liveBottom - liveTop, drawnBottom - drawnTop) << "the label's font";
}

// Where Qt draws the decoration. kwin's compositing changes a few pixels a
// little (6 by one unit at scale 1, 2 where atoms meet at scale 2).
INSTANTIATE_TEST_SUITE_P(Desktops, FirstFrameOnCompositor,
                         testing::Values(kWeston1, kWeston2, kMutter1, kMutter2), nameOf);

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

// Under openbox, whose frame is whole device pixels at every scale Qt runs at:
// the outer size is the 96-dpi one times the scale.
struct UnderOpenbox {
    const char* factor;  // QT_SCALE_FACTOR
    Size outer;
};

class ViewerUnderOpenbox : public testing::TestWithParam<UnderOpenbox> {
protected:
    void SetUp() override
    {
        const std::string missing = missingProgram({"Xvfb", "xdotool", "xprop", "openbox"});
        ASSERT_TRUE(missing.empty()) << missing;
        display.width = 1280;
        display.height = 1280;
        ASSERT_TRUE(xvfb::start(&display)) << "Xvfb did not start";
        const std::string x = "DISPLAY=" + environmentValue("DISPLAY");
        ASSERT_TRUE(openbox::start(&windowManager)) << windowManager.problem;
        viewer = std::make_unique<child::Process>(
            std::vector<std::string>{KELVARIN_VIEWER},
            environmentWith({x, "XDG_RUNTIME_DIR=" + folder.path(), "QT_QPA_PLATFORM=xcb",
                             std::string("QT_SCALE_FACTOR=") + GetParam().factor}),
            folder.path());
        xid = xvfb::output(
            "timeout 120 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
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
            return outer == GetParam().outer;
        },
        kPatience))
        << "outer size " << outer;
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewerUnderOpenbox,
                         testing::Values(UnderOpenbox{"1", {533, 584}},
                                         UnderOpenbox{"1.5", {800, 876}},
                                         UnderOpenbox{"2", {1066, 1168}}),
                         [](const testing::TestParamInfo<UnderOpenbox>& info) {
                             return std::string(info.param.factor) == "1.5"
                                        ? std::string("OneAndAHalf")
                                        : std::string("Times") + info.param.factor;
                         });

// An X server that dies ends the viewer, here with About open: what the
// program's own code made is gone with it. The sanitizer build reports a
// leak with the frames of its stack, a frame of the program's own naming a
// file of its sources; elsewhere the test sees the viewer end.
class ViewerLosingItsDisplay : public ViewerUnderOpenbox {};

TEST_P(ViewerLosingItsDisplay, EndsWithAboutOpenAndLeavesNothingOfItsOwnAllocated)
{
    ASSERT_EQ(xvfb::run("xdotool windowactivate --sync " + xid + " key alt+question"), 0);
    const std::string about =
        xvfb::output("timeout 120 xdotool search --sync --onlyvisible --name '^About' | head -n 1");
    ASSERT_FALSE(about.empty()) << "no About box: " << viewer->errSoFar();
    xvfb::stop(&display);
    const child::Outcome outcome = viewer->wait(kPatience);
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.exitCode == 1 || outcome.signal == SIGPIPE)
        << "exit code " << outcome.exitCode << ", signal " << outcome.signal << "\n"
        << outcome.err;
    // A stack frame of the program's own: " in function /source/dir/file.cpp:line".
    std::string ownFrames;
    for (size_t at = 0; at < outcome.err.size();) {
        const size_t end = std::min(outcome.err.find('\n', at), outcome.err.size());
        const std::string line = outcome.err.substr(at, end - at);
        if (line.find(" " KELVARIN_SOURCE_DIR "/") != std::string::npos &&
            (line.find(".cpp:") != std::string::npos || line.find(".h:") != std::string::npos))
            ownFrames += line + "\n";
        at = end + 1;
    }
    EXPECT_EQ(ownFrames, "") << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Once, ViewerLosingItsDisplay,
                         testing::Values(UnderOpenbox{"1", {533, 584}}),
                         [](const testing::TestParamInfo<UnderOpenbox>&) {
                             return std::string("AtScaleOne");
                         });

}  // namespace
