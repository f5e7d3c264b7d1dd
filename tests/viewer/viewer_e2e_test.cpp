// The real viewer driven as a user would drive it, on a bare X server (a
// private Xvfb) and on Wayland (Weston nested in that Xvfb, so that xdotool
// can type and click into it), judged from what the screen shows. Every wait
// is for a condition: a picture changed, frames presented, the loop gone
// quiet, the process ended.
#include <gtest/gtest.h>

// After GoogleTest, whose names the X11 macros would clash with.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/held_keys.h"
#include "tests/support/image.h"
#include "tests/support/openbox_session.h"
#include "tests/support/poll_until.h"
#include "tests/support/room_colours.h"
#include "tests/support/swap_probe.h"
#include "tests/support/weston_session.h"
#include "tests/support/window_tree.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = poll::kPatience;
// How far a popped-up menu reaches past what a lit title or item changes:
// into the client area, or beside the menu it came from.
constexpr int kIntoPicture = 10;

using colours::kFloorAndCeiling;
using colours::kLabel;
using colours::kXWalls;
using colours::kZWalls;
using image::Box;
using image::Rgb;
// The screen's pixels, as a user sees them.
using Shot = image::Image;

Shot screen()
{
    return image::fromScreen();
}

// Where the room shows: the bounding box of its three colours.
Box pictureIn(const Shot& s)
{
    return image::boundingBox(s, {kXWalls, kZWalls, kFloorAndCeiling}, 2);
}

// Pixels of about the given colour in rows [top, bottom) of `box`.
int count(const Shot& s, const Box& box, Rgb colour, int top, int bottom, int tolerance)
{
    return image::count(s,
                        {box.left, std::max(top, box.top), box.right, std::min(bottom, box.bottom)},
                        colour, tolerance);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds within = kPatience)
{
    return poll::until(done, within);
}

// The frame counter the preloaded swap probe keeps in a file of the test's.
class FrameProbe {
public:
    FrameProbe()
    {
        folder_ = child::newFolder("probe");
        if (folder_.empty())
            return;
        path_ = folder_ + "/frames";
        const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        if (ftruncate(fd, kSize) == 0) {
            void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED)
                record_ = static_cast<SwapProbeRecord*>(p);
        }
        close(fd);
    }
    ~FrameProbe()
    {
        if (record_)
            munmap(record_, kSize);
        child::removeFolder(folder_);
    }
    const std::string& path() const { return path_; }
    bool ready() const { return record_ != nullptr; }
    long frames() const
    {
        return record_ ? long(__atomic_load_n(&record_->swapCount, __ATOMIC_RELAXED)) : 0;
    }
    // True once no frame has been presented for `quiet`.
    bool settle(std::chrono::milliseconds quiet = 1000ms) const
    {
        long last = frames();
        auto since = Clock::now();
        return waitUntil([&] {
            const long now = frames();
            if (now != last) {
                last = now;
                since = Clock::now();
            }
            return Clock::now() - since >= quiet;
        });
    }

private:
    static constexpr size_t kSize = sizeof(SwapProbeRecord);
    std::string folder_;
    std::string path_;
    SwapProbeRecord* record_ = nullptr;
};

// The viewer started as a user starts it, with `environment`; its output is
// kept for the failure messages.
std::unique_ptr<child::Process> startViewer(const std::vector<std::string>& environment)
{
    return std::make_unique<child::Process>(std::vector<std::string>{KELVARIN_VIEWER}, environment,
                                            "");
}

// `more` and the swap probe counting the frames into `probe`.
std::vector<std::string> counted(const FrameProbe& probe, std::vector<std::string> more = {})
{
    more.push_back("LD_PRELOAD=" KELVARIN_SWAP_PROBE);
    more.push_back("KELVARIN_SWAP_PROBE=" + probe.path());
    return more;
}

enum class Desktop { x11, wayland };

std::string nameOf(const testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::x11 ? "X11" : "Wayland";
}

// What is missing, or "".
std::string missingProgram(std::initializer_list<const char*> programs)
{
    for (const char* program : programs) {
        if (!xvfb::haveProgram(program))
            return std::string(program) + " is missing: run scripts/install-deps.sh --test";
    }
    return "";
}

void requirePrograms(std::initializer_list<const char*> programs)
{
    const std::string missing = missingProgram(programs);
    ASSERT_TRUE(missing.empty()) << missing;
}

// The client area: the room's box grown over the black bars the
// viewport leaves beside or above and below it.
Box clientAroundPicture(const Shot& s, Box b)
{
    const auto black = [&](int left, int top, int right, int bottom) {
        const Box bar{left, top, right, bottom};
        return left >= 0 && top >= 0 && right <= s.width && bottom <= s.height &&
               image::count(s, bar, colours::kBackground, 0) == bar.width() * bar.height();
    };
    while (black(b.left, b.top - 1, b.right, b.top))
        --b.top;
    while (black(b.left, b.bottom, b.right, b.bottom + 1))
        ++b.bottom;
    while (black(b.left - 1, b.top, b.left, b.bottom))
        --b.left;
    while (black(b.right, b.top, b.right + 1, b.bottom))
        ++b.right;
    return b;
}

// Pixels of the live client area that differ from the snapshot tool's
// frame at its size and `scale`; where the first one is, in `first`.
int differingFromSnapshotAt(const Shot& s, const Box& client, const std::string& scale,
                            std::string* first)
{
    const child::Scratch folder;
    const std::string png = folder.path("snapshot.png");
    const std::string size = std::to_string(client.width()) + "x" + std::to_string(client.height());
    Shot drawn;
    const bool made = xvfb::run(std::string(KELVARIN_SNAPSHOT) + " " + png + " --size " + size +
                                " --scale " + scale) == 0 &&
                      image::fromPng(png, &drawn);
    if (!made)
        return -1;
    const Shot live = image::crop(s, client);
    return image::differing(live, drawn, live.whole(), first);
}

// Auto-repeat far faster than frames, so that repeats not yet fetched pile
// up unless the queue merges them.
void fastAutoRepeat()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 250, 4);
    XCloseDisplay(display);
}

class Viewer : public testing::TestWithParam<Desktop> {
protected:
    // A failure here is reported by every test's SetUp: none is skipped.
    static void SetUpTestSuite()
    {
        problem = missingProgram({"Xvfb", "xdotool", "weston"});
        if (!problem.empty())
            return;
        if (!xvfb::start(&display)) {
            problem = "Xvfb did not start";
            return;
        }
        fastAutoRepeat();
        if (!weston::startNested(&nested, 960, 720)) {
            problem = "weston did not start in the Xvfb";
            return;
        }
        ready = true;
    }
    static void TearDownTestSuite()
    {
        weston::stop(&nested);
        xvfb::stop(&display);
    }

    void SetUp() override
    {
        // A suite that could not start its servers fails each test; it skips none.
        ASSERT_TRUE(ready) << problem;
        ASSERT_TRUE(probe.ready());
        viewer = startViewer(GetParam() == Desktop::wayland
                                 ? weston::clientEnvironment(nested, counted(probe))
                                 : child::environmentWith(counted(probe)));
        ASSERT_TRUE(waitUntil([this] {
            if (probe.frames() == 0)
                return false;
            box = pictureIn(screen());
            return box.width() > 400 && box.height() > 400;
        })) << "the viewer showed no picture: "
            << viewer->errSoFar();
        // Every test but those of the start picture begins with a click in
        // the picture: the keyboard must still reach the program after it.
        if (clickFirst)
            click();
        ASSERT_TRUE(probe.settle());
        box = pictureIn(screen());
    }

    void TearDown() override { viewer.reset(); }

    static void xdotool(const std::string& arguments)
    {
        ASSERT_EQ(xvfb::run("xdotool " + arguments), 0) << arguments;
    }

    void click()
    {
        const int x = (box.left + box.right) / 2;
        const int y = (box.top + box.bottom) / 2;
        // A nested compositor notices the pointer only once it enters its window.
        if (GetParam() == Desktop::wayland) {
            xdotool("mousemove 1010 750");
        }
        xdotool("mousemove " + std::to_string(x - 1) + " " + std::to_string(y));
        xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }

    // What a change is looked for in: the whole screen, but for the nested
    // compositor's panel, whose clock ticks.
    Box watched(const Shot& s) const
    {
        return Box{0, GetParam() == Desktop::wayland ? 40 : 0, s.width, s.height};
    }

    bool changesFrom(const Shot& before)
    {
        return waitUntil([&] { return !image::sameIn(screen(), before, watched(before)); });
    }

    static Box clientAround(const Shot& s, Box b) { return clientAroundPicture(s, b); }

    // Where the screen differs from `before`; empty when it does not.
    Box changedFrom(const Shot& before, const Shot& now) const
    {
        return image::changedBox(before, now, watched(before));
    }

    // A menu has dropped down over the picture, not only its title lit: keys
    // typed before its window is mapped, and so has the keyboard, can be
    // lost (on Wayland it is mapped a round trip after the title is lit).
    bool popsUp(const Shot& before, Box* menu = nullptr)
    {
        Box changed;
        const bool shown = waitUntil([&] {
            changed = changedFrom(before, screen());
            return !changed.empty() &&
                   changed.bottom >= clientAround(before, box).top + kIntoPicture;
        });
        if (menu)
            *menu = changed;
        return shown;
    }

    // A submenu has popped up beside `menu`, not only an item in it lit.
    bool popsUpBeside(const Shot& before, const Box& menu,
                      std::chrono::milliseconds within = kPatience)
    {
        return waitUntil(
            [&] {
                const Box changed = changedFrom(before, screen());
                return !changed.empty() && (changed.right >= menu.right + kIntoPicture ||
                                            changed.left + kIntoPicture <= menu.left);
            },
            within);
    }

    // Menus open as for a user who holds the keys until the menu shows.
    bool opensMenu(const char* keys, const Shot& before, Box* menu = nullptr)
    {
        return keys::holdUntil(keys, [&] { return popsUp(before, menu); });
    }

    bool opensSubmenu(const char* key, const Shot& before, const Box& menu)
    {
        return keys::holdUntil(key, [&] { return popsUpBeside(before, menu); });
    }

    bool returnsTo(const Shot& before)
    {
        return waitUntil([&] { return image::sameIn(screen(), before, watched(before)); });
    }

    // The exit code once the viewer has ended by itself, or -1.
    int exitCode()
    {
        const child::Outcome outcome = viewer->wait(kPatience);
        return outcome.ended && outcome.signal == 0 ? outcome.exitCode : -1;
    }

    int labelBlack(const Shot& s) const
    {
        return count(s, box, kLabel, box.top + box.height() / 20, box.top + box.height() / 4, 30);
    }

    static bool ready;
    static std::string problem;
    static xvfb::Session display;
    static weston::Session nested;
    FrameProbe probe;
    std::unique_ptr<child::Process> viewer;
    Box box;
    bool clickFirst = true;
};

bool Viewer::ready = false;
std::string Viewer::problem;
xvfb::Session Viewer::display;
weston::Session Viewer::nested;

TEST_P(Viewer, StartsInTheRoomWithTheFirstMoleculeNamed)
{
    const Shot s = screen();
    const int middle = (box.top + box.bottom) / 2;
    EXPECT_GT(count(s, box, kXWalls, middle, middle + 1, 3), box.width() / 4);  // left wall
    EXPECT_GT(count(s, box, kZWalls, middle, middle + 1, 3), box.width() / 4);  // right wall
    EXPECT_GT(count(s, box, kFloorAndCeiling, box.top + 4, box.top + 5, 3), box.width() / 2);
    // The long first name prints as a wide band of black glyph pixels.
    EXPECT_GT(labelBlack(s), 1500);
}

TEST_P(Viewer, HeldLeftArrowTurnsTheMoleculeAndStopsWithinAFrameOrTwoOfTheRelease)
{
    // The largest molecule, whose frames are slower than the key's repeats.
    Shot before = screen();
    Box menu;
    ASSERT_TRUE(opensMenu("alt+m", before, &menu)) << "no menu opened";
    before = screen();
    ASSERT_TRUE(opensSubmenu("g", before, menu)) << "no submenu opened";
    xdotool("key Return");
    ASSERT_TRUE(probe.settle());
    before = screen();
    xdotool("keydown Left");
    EXPECT_TRUE(changesFrom(before));
    // Held well past the auto-repeat delay, with repeats arriving faster than frames.
    const long held = probe.frames();
    EXPECT_TRUE(waitUntil([&] { return probe.frames() >= held + 60; }));
    xdotool("keyup Left");
    const long released = probe.frames();
    ASSERT_TRUE(probe.settle());
    // Counted from when xdotool has returned: the server has sent the
    // key-up by then, and the loop's next fetch finds it queued. What the
    // loop can still draw: the pass under way (two frames when it fetched a
    // paint: the paint's and the pass's own), one pass for the key-down the
    // auto-repeats have merged into ahead of the key-up (input is fetched
    // before any paint), the key-up's own pass, and the one paint that can
    // be pending after it.
    EXPECT_LE(probe.frames() - released, 5) << "frames after the release";
    const Shot stopped = screen();
    EXPECT_FALSE(image::sameIn(stopped, before, box));
}

TEST_P(Viewer, RStartsAndStopsContinuousTurning)
{
    const Shot before = screen();
    const long start = probe.frames();
    xdotool("key r");
    EXPECT_TRUE(changesFrom(before));
    EXPECT_TRUE(waitUntil([&] { return probe.frames() >= start + 30; }));
    const Shot turning = screen();
    EXPECT_TRUE(changesFrom(turning));
    xdotool("key r");
    ASSERT_TRUE(probe.settle());
    const Shot stopped = screen();
    const long still = probe.frames();
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.frames(), still);
    EXPECT_TRUE(image::sameIn(screen(), stopped, box));
}

TEST_P(Viewer, MoleculeMenuPicksWater)
{
    const Shot before = screen();
    const int longName = labelBlack(before);
    Box menu;
    ASSERT_TRUE(opensMenu("alt+m", before, &menu)) << "no menu opened";
    const Shot categories = screen();
    ASSERT_TRUE(opensSubmenu("o", categories, menu)) << "no submenu opened";
    xdotool("key w");
    int water = 0;
    EXPECT_TRUE(waitUntil([&] {
        water = labelBlack(screen());
        return water > 50 && water * 4 < longName;  // 5 characters instead of 38
    })) << "label pixels "
        << water << ", first molecule's " << longName;
}

TEST_P(Viewer, AltQuestionMarkOpensAboutAndEscapeClosesIt)
{
    const Shot before = screen();
    xdotool("key alt+shift+slash");
    ASSERT_TRUE(changesFrom(before)) << "no dialog showed";
    if (GetParam() == Desktop::x11) {
        EXPECT_FALSE(
            xvfb::output("timeout 120 xdotool search --sync --onlyvisible --name '^About$'")
                .empty());
    }
    xdotool("key Escape");
    EXPECT_TRUE(returnsTo(before)) << "the dialog stayed";
    // The viewer has the keyboard again: R still toggles turning.
    xdotool("key r");
    EXPECT_TRUE(changesFrom(before));
    xdotool("key r");
}

// F10, or Alt pressed and released alone, lights the first menu title; the
// same key again leaves the menu bar as it was, and the keys reach the
// program again.
TEST_P(Viewer, F10OrALoneAltPressedAgainLeavesMenuMode)
{
    for (const char* key : {"F10", "alt"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(probe.settle());
        const Shot before = screen();
        xdotool(std::string("key ") + key);
        ASSERT_TRUE(changesFrom(before)) << "no title lit";
        xdotool(std::string("key ") + key);
        EXPECT_TRUE(returnsTo(before)) << "the title stayed lit";
        xdotool("key r");
        EXPECT_TRUE(changesFrom(before)) << "R did not reach the program";
        xdotool("key r");
    }
}

TEST_P(Viewer, FileExitEndsWithCodeZero)
{
    const Shot before = screen();
    ASSERT_TRUE(opensMenu("alt+f", before)) << "no menu opened";
    xdotool("key x");
    EXPECT_EQ(exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Viewer, testing::Values(Desktop::x11, Desktop::wayland), nameOf);

// The picture as the program first drew it, before any input.
class ViewerAtStart : public Viewer {
protected:
    ViewerAtStart() { clickFirst = false; }

    static int differingFromSnapshot(const Shot& s, const Box& client, std::string* first)
    {
        return differingFromSnapshotAt(s, client, "1", first);
    }
};

// The first frame is drawn at the client area's laid-out size, with the
// viewport's corner at 0,0 until a size message comes after it: the room
// sits on the client area's bottom edge, at the height the resize rule gives.
TEST_P(ViewerAtStart, FirstFrameFillsTheLaidOutClientAreaFromItsCorner)
{
    const Box client = clientAround(screen(), box);
    ASSERT_GT(client.height(), client.width())
        << "the creation size leaves the client area upright";
    EXPECT_EQ(box.left, client.left);
    EXPECT_EQ(box.right, client.right);
    EXPECT_EQ(box.bottom, client.bottom);
    EXPECT_EQ(box.height(), client.width() + client.width() / 100);
}

// After a size message, the client area is the snapshot tool's frame at the
// same size in every pixel: the same depth buffer, the same viewport.
// On X11, where xdotool resizes the window.
class ViewerOnX11AtStart : public ViewerAtStart {};

TEST_P(ViewerOnX11AtStart, ClientAreaIsTheSnapshotToolsFrameAtTheSameSize)
{
    const std::string id = xvfb::output(
        "timeout 120 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
    ASSERT_FALSE(id.empty());
    const xwindow::Placement outer = xwindow::placement(std::stoul(id));
    const std::string window = std::to_string(outer.window);
    const Box client = clientAround(screen(), box);
    // Below the menu bar, the whole width of the window, down to its bottom edge.
    EXPECT_EQ(client.left, outer.x);
    EXPECT_EQ(client.right, outer.x + outer.width);
    EXPECT_EQ(client.bottom, outer.y + outer.height);
    EXPECT_GT(client.top, outer.y);
    // Away and back: two size messages, the second for the creation size.
    const auto resizeTo = [&](int width, int height) {
        xdotool("windowsize " + window + " " + std::to_string(width) + " " +
                std::to_string(height));
        return waitUntil([&] {
            const xwindow::Placement now = xwindow::placement(outer.window);
            return now.width == width && now.height == height;
        });
    };
    ASSERT_TRUE(resizeTo(outer.width + 67, outer.height + 41));
    ASSERT_TRUE(probe.settle());
    ASSERT_TRUE(resizeTo(outer.width, outer.height));
    ASSERT_TRUE(probe.settle());
    const Shot live = screen();
    EXPECT_EQ(clientAround(live, pictureIn(live)), client);
    std::string first;
    EXPECT_EQ(differingFromSnapshot(live, client, &first), 0)
        << "client " << client.width() << "x" << client.height() << " at " << client.left << ","
        << client.top << "; " << first;
}

INSTANTIATE_TEST_SUITE_P(Desktops, ViewerAtStart, testing::Values(Desktop::x11, Desktop::wayland),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Desktops, ViewerOnX11AtStart, testing::Values(Desktop::x11), nameOf);

class ViewerOnX11 : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ready = missingProgram({"Xvfb", "xdotool"}).empty() && xvfb::start(&display);
    }
    static void TearDownTestSuite() { xvfb::stop(&display); }
    void SetUp() override { ASSERT_TRUE(ready) << "Xvfb or xdotool could not be started"; }
    static bool ready;
    static xvfb::Session display;
};

bool ViewerOnX11::ready = false;
xvfb::Session ViewerOnX11::display;

TEST_F(ViewerOnX11, CloseBoxEndsWithCodeZero)
{
    const auto viewer = startViewer(child::environmentWith({}));
    const std::string id = xvfb::output(
        "timeout 120 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
    ASSERT_FALSE(id.empty()) << "the viewer showed no window";
    // What a window manager sends when the close box is clicked.
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = std::stoul(id);
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, close.xclient.window, False, NoEventMask, &close);
    XCloseDisplay(x);
    const child::Outcome outcome = viewer->wait(kPatience);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

// At a scale the window is the program's 96-dpi size times the scale in
// device pixels, 533 x 584 at 1, and its picture is the snapshot tool's at
// that scale, label and all.
struct AtScale {
    const char* factor;  // QT_SCALE_FACTOR
    int outerWidth, outerHeight;
};

class ViewerAtScale : public testing::TestWithParam<AtScale> {
protected:
    static void SetUpTestSuite()
    {
        // Room for the window at scale 2 and for the resize past it.
        display.width = 1280;
        display.height = 1280;
        ready = missingProgram({"Xvfb", "xdotool"}).empty() && xvfb::start(&display);
    }
    static void TearDownTestSuite() { xvfb::stop(&display); }
    void SetUp() override
    {
        ASSERT_TRUE(ready) << "Xvfb or xdotool could not be started";
        ASSERT_TRUE(probe.ready());
        viewer = startViewer(child::environmentWith(
            counted(probe, {std::string("QT_SCALE_FACTOR=") + GetParam().factor})));
        const std::string id = xvfb::output(
            "timeout 120 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
        ASSERT_FALSE(id.empty()) << "the viewer showed no window";
        window = std::stoul(id);
        ASSERT_TRUE(waitUntil([&] { return probe.frames() > 0; })) << "no frame presented";
        ASSERT_TRUE(probe.settle());
    }
    void TearDown() override { viewer.reset(); }
    static bool ready;
    static xvfb::Session display;
    FrameProbe probe;
    std::unique_ptr<child::Process> viewer;
    unsigned long window = 0;
};

bool ViewerAtScale::ready = false;
xvfb::Session ViewerAtScale::display;

TEST_P(ViewerAtScale, OuterSizeIsTheScaledSizeAndThePictureFillsTheClientWidth)
{
    // No window manager: the window's own size is the outer size.
    const xwindow::Placement outer = xwindow::placement(window);
    EXPECT_EQ(outer.width, GetParam().outerWidth);
    EXPECT_EQ(outer.height, GetParam().outerHeight);
    const Box box = pictureIn(screen());
    EXPECT_EQ(box.left, outer.x);
    EXPECT_EQ(box.right, outer.x + outer.width);
    EXPECT_EQ(box.bottom, outer.y + outer.height);
}

// After a size message the viewport is fitted to the client area, which
// then shows the snapshot tool's frame at the same size and scale.
TEST_P(ViewerAtScale, ClientAreaIsTheSnapshotToolsFrameAtTheSameScale)
{
    const xwindow::Placement outer = xwindow::placement(window);
    const auto resizeTo = [&](int width, int height) {
        xvfb::run("xdotool windowsize " + std::to_string(window) + " " + std::to_string(width) +
                  " " + std::to_string(height));
        return waitUntil([&] {
            const xwindow::Placement now = xwindow::placement(window);
            return now.width == width && now.height == height;
        });
    };
    ASSERT_TRUE(resizeTo(outer.width + 67, outer.height + 41));
    ASSERT_TRUE(probe.settle());
    ASSERT_TRUE(resizeTo(outer.width, outer.height));
    ASSERT_TRUE(probe.settle());
    const Shot live = screen();
    // The black around the window is the screen's, not the client area's.
    Box client = clientAroundPicture(live, pictureIn(live));
    client = Box{std::max(client.left, outer.x), std::max(client.top, outer.y),
                 std::min(client.right, outer.x + outer.width),
                 std::min(client.bottom, outer.y + outer.height)};
    EXPECT_EQ(client.width(), outer.width);
    EXPECT_GT(client.top, outer.y) << "below the menu bar";
    std::string first;
    EXPECT_EQ(differingFromSnapshotAt(live, client, GetParam().factor, &first), 0)
        << "client " << client.width() << "x" << client.height() << " at " << client.left << ","
        << client.top << "; " << first;
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewerAtScale,
                         testing::Values(AtScale{"1", 533, 584}, AtScale{"1.5", 800, 876},
                                         AtScale{"2", 1066, 1168}),
                         [](const testing::TestParamInfo<AtScale>& info) {
                             return std::string(info.param.factor) == "1.5"
                                        ? std::string("OneAndAHalf")
                                        : std::string("Times") + info.param.factor;
                         });

// Minimised while it turns, the viewer presents nothing; restored, it turns
// on. (That its loop then waits, using no processor time, the message loop's
// own test shows, and bench/viewer/minimised_cpu.py measures: an unmapped
// window's drawable presents nothing either way.)
TEST(ViewerMinimisedUnderOpenbox, PresentsNothingAndTurnsAgainOnRestore)
{
    requirePrograms({"Xvfb", "xdotool", "openbox"});
    xvfb::Session display;
    ASSERT_TRUE(xvfb::start(&display)) << "Xvfb did not start";
    openbox::Session windowManager;
    ASSERT_TRUE(openbox::start(&windowManager)) << windowManager.problem;
    FrameProbe probe;
    ASSERT_TRUE(probe.ready());
    auto viewer = startViewer(child::environmentWith(counted(probe, {"QT_QPA_PLATFORM=xcb"})));
    const std::string id = xvfb::output(
        "timeout 120 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
    ASSERT_FALSE(id.empty()) << "the viewer showed no window: " << viewer->errSoFar();
    const std::string window = std::to_string(std::stoul(id));
    ASSERT_TRUE(waitUntil([&] { return probe.frames() > 0; })) << "no frame presented";
    ASSERT_EQ(xvfb::run("xdotool windowactivate --sync " + window + " key r"), 0);
    const long turning = probe.frames();
    ASSERT_TRUE(waitUntil([&] { return probe.frames() >= turning + 30; })) << "no turning";

    ASSERT_EQ(xvfb::run("xdotool windowminimize --sync " + window), 0);
    ASSERT_TRUE(probe.settle()) << "frames went on while minimised";
    const long minimised = probe.frames();
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.frames(), minimised);

    ASSERT_EQ(xvfb::run("xdotool windowactivate --sync " + window), 0);
    EXPECT_TRUE(waitUntil([&] { return probe.frames() >= minimised + 30; }))
        << "no turning after the restore";
    const Shot restored = screen();
    EXPECT_TRUE(waitUntil([&] { return !image::sameIn(screen(), restored, pictureIn(restored)); }))
        << "the picture stood still after the restore";
    EXPECT_TRUE(viewer->running()) << viewer->errSoFar();
    viewer.reset();
    openbox::stop(&windowManager);
    xvfb::stop(&display);
}

// A deep-colour X screen, 30 bits with 10 a channel, has no 8-bit GL config:
// the window takes a deeper one and shows the room and its label.
TEST(ViewerOnDeepColourX11, ShowsTheRoomAndTheLabel)
{
    requirePrograms({"Xvfb"});
    xvfb::Session deep;
    deep.depth = 30;
    ASSERT_TRUE(xvfb::start(&deep)) << "Xvfb of 30 bits did not start";
    FrameProbe probe;
    ASSERT_TRUE(probe.ready());
    auto viewer = startViewer(child::environmentWith(counted(probe)));
    Box box;
    EXPECT_TRUE(waitUntil([&] {
        if (probe.frames() == 0)
            return false;
        box = pictureIn(screen());
        return box.width() > 400 && box.height() > 400;
    })) << "the viewer showed no room: "
        << viewer->errSoFar();
    const Shot s = screen();
    EXPECT_GT(count(s, box, kLabel, box.top + box.height() / 20, box.top + box.height() / 4, 30),
              1500);
    EXPECT_TRUE(viewer->running()) << viewer->errSoFar();
    viewer.reset();
    xvfb::stop(&deep);
}

// Wayland alone: no X server anywhere, the compositor headless.
TEST(ViewerOnHeadlessWayland, PresentsFramesAndTheCompositorShowsTheRoom)
{
    requirePrograms({"weston", "weston-screenshooter"});
    weston::Session headless;
    ASSERT_TRUE(weston::startHeadless(&headless, 800, 700));
    FrameProbe probe;
    ASSERT_TRUE(probe.ready());
    const auto viewer = startViewer(weston::clientEnvironment(headless, counted(probe)));
    EXPECT_TRUE(waitUntil([&] { return probe.frames() > 0; })) << "no frame presented";
    EXPECT_TRUE(probe.settle());
    // The compositor's own picture of its output, as the user would see it.
    // The swap probe also counts Qt's own first composition, which can come
    // well over the settling second before the program's first frame on a
    // loaded machine: the room may come later than the settling, and each try
    // takes a new picture. Counting in process keeps a try short, so that
    // the patience allows many (an image converter's text dump of the whole
    // output took longer than the patience once under load).
    std::string png;
    int xWall = 0, zWall = 0, ceiling = 0;
    EXPECT_TRUE(waitUntil([&] {
        png = weston::screenshot(headless);
        Shot shot;
        if (png.empty() || !image::fromPng(png, &shot))
            return false;
        xWall = image::count(shot, shot.whole(), kXWalls, 0);
        zWall = image::count(shot, shot.whole(), kZWalls, 0);
        ceiling = image::count(shot, shot.whole(), kFloorAndCeiling, 0);
        return xWall > 20000 && zWall > 20000 && ceiling > 20000;
    })) << "screenshot "
        << png << ": walls " << xWall << ", " << zWall << ", ceiling " << ceiling;
    const child::Outcome outcome = viewer->wait(std::chrono::milliseconds(0));
    EXPECT_FALSE(outcome.ended) << "the viewer ended: "
                                << (outcome.signal
                                        ? "signal " + std::to_string(outcome.signal)
                                        : "exit code " + std::to_string(outcome.exitCode))
                                << (weston::running(headless) ? "" : "; weston had ended too")
                                << "\n"
                                << outcome.err;
    viewer->end();
    weston::stop(&headless);
}

}  // namespace
