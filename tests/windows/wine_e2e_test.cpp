// The Windows build as shipped, unpacked from its zip and run under Wine in a
// virtual desktop on a private Xvfb, driven with xdotool as a user would drive
// it and judged from what the screen shows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/poll_until.h"
#include "tests/support/room_colours.h"
#include "tests/support/window_tree.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using colours::kFloorAndCeiling;
using colours::kXWalls;
using colours::kZWalls;
using image::Rgb;
using Shot = image::Image;
using xwindow::Placement;

constexpr int kBlackTolerance = 10;

// Generous: Wine's first start in a fresh prefix is slow on a loaded machine.
constexpr auto kStartTimeout = 300s;
constexpr auto kTimeout = poll::kPatience;
// How long a picture must stay the same to count as still.
constexpr auto kSteady = 1500ms;

// The smallest outer size the program allows.
constexpr int kMinTrackWidth = 434;
constexpr int kMinTrackHeight = 485;

std::string number(long n)
{
    return std::to_string(n);
}

bool exists(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

// The label's glyphs and the margins around the room are both black.
bool isBlack(Rgb p)
{
    return image::near(p, colours::kLabel, kBlackTolerance);
}

// The name printed near the top: black pixels in the top quarter with lighter
// ones on both sides in their row, which leaves out the black margins the
// viewport rule leaves around the room.
struct Label {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int pixels = 0;
};

Label labelOf(const Shot& s)
{
    Label label;
    for (int y = 0; y < s.height / 4; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < s.width; ++x) {
            if (!isBlack(s.at(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        for (int x = first + 1; first >= 0 && x < last; ++x) {
            if (!isBlack(s.at(x, y)))
                continue;
            if (label.top < 0)
                label.top = y;
            label.bottom = y;
            if (label.left < 0 || x < label.left)
                label.left = x;
            ++label.pixels;
        }
    }
    return label;
}

bool showsTheRoom(const Shot& s)
{
    if (s.width < 100 || s.height < 100)
        return false;
    const image::Box middle{0, s.height / 2, s.width, s.height / 2 + 1};
    const image::Box nearTheTop{0, s.height / 8, s.width, s.height / 8 + 1};
    return image::count(s, middle, kXWalls, 3) > s.width / 4 &&
           image::count(s, middle, kZWalls, 3) > s.width / 4 &&
           image::count(s, nearTheTop, kFloorAndCeiling, 3) > s.width / 2;
}

class Wine : public testing::Test {
protected:
    static void SetUpTestSuite() { setUpPrefix(96); }

    // A fresh prefix whose screen has `logPixels` dots per inch, as the
    // display settings' scale gives it (96 at 100 %, 192 at 200 %).
    static void setUpPrefix(int logPixels)
    {
        for (const char* tool : {"wine", "wineboot", "wineserver", "Xvfb", "xdotool"})
            ASSERT_TRUE(xvfb::haveProgram(tool))
                << tool << " is missing: scripts/install-deps.sh --test";
        ASSERT_TRUE(exists(KELVARIN_WINDOWS_PACKAGE))
            << KELVARIN_WINDOWS_PACKAGE << " is missing: scripts/test.sh cross-builds and packs it";

        // In the test's temporary folder, not in the one an earlier prefix
        // gave Wine and took away with it.
        static const std::string outer = std::filesystem::temp_directory_path().string();
        setenv("TMPDIR", outer.c_str(), 1);
        root = child::newFolder("wine");
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(xvfb::run("cd '" + root +
                            "' && '" KELVARIN_CMAKE "' -E tar xf '" KELVARIN_WINDOWS_PACKAGE "'"),
                  0);
        const std::string exe = root + "/" KELVARIN_WINDOWS_PACKAGE_NAME "/kelvarin.exe";
        ASSERT_TRUE(exists(exe));

        // Wine and Mesa keep what they write (prefix, caches, menu entries)
        // inside this folder.
        for (const char* sub : {"/prefix", "/home", "/cache", "/config", "/data", "/tmp"})
            ASSERT_EQ(mkdir((root + sub).c_str(), 0700), 0);
        // The server's folder (wine-XXXXXX) too, which it leaves behind.
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        setenv("WINEPREFIX", (root + "/prefix").c_str(), 1);
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("WINEDEBUG", "-all", 1);
        // No Mono or Gecko installer, no desktop menu entries.
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);

        // A desktop with room for the window at the scale.
        const int scale = logPixels / 96;
        session.width = 1024 * scale;
        session.height = 768 * scale;
        ASSERT_TRUE(xvfb::start(&session));
        // One server for the whole run, so each start skips its start-up; it
        // ends by itself a while after its last program if the test dies.
        ASSERT_EQ(wineCommand("wineserver -p120"), 0);
        ASSERT_EQ(wineCommand("timeout 600 wineboot -i"), 0);
        // Every program opens in one virtual desktop: without a window
        // manager, Wine's plain top-level windows stall.
        ASSERT_EQ(
            wineCommand(
                "wine reg add 'HKCU\\Software\\Wine\\Explorer' /v Desktop /d kelvarin-test /f"),
            0);
        ASSERT_EQ(wineCommand("wine reg add 'HKCU\\Software\\Wine\\Explorer\\Desktops' /v "
                              "kelvarin-test /d " +
                              number(1000 * scale) + "x" + number(760 * scale) + " /f"),
                  0);
        ASSERT_EQ(wineCommand("wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t "
                              "REG_DWORD /d " +
                              number(logPixels) + " /f"),
                  0);
        program = exe;
    }

    static void TearDownTestSuite()
    {
        const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
        if (!root.empty() && suite && suite->Failed())
            xvfb::run("tail -n 40 '" + root + "/wine.log' '" + root + "/kelvarin.log' >&2");
        if (!root.empty()) {
            wineCommand("wineserver -k");
            wineCommand("timeout 60 wineserver -w");
        }
        xvfb::stop(&session);
        child::removeFolder(root);
    }

    // A command with its output in the run's log.
    static int wineCommand(const std::string& command)
    {
        return xvfb::run(command + " >>'" + root + "/wine.log' 2>&1");
    }

    void SetUp() override
    {
        ASSERT_FALSE(program.empty()) << "the prefix was not set up";
        startKelvarin();
    }

    void startKelvarin()
    {
        // The wine script execs the loader: this process becomes kelvarin.exe,
        // or start.exe, which starts it and waits.
        child::Start wine;
        wine.argv = {"wine", program};
        if (throughStart)
            wine.argv = {"wine", "start", "/wait", "/unix", program};
        wine.environment = child::environmentWith({});
        wine.log = root + "/kelvarin.log";
        wine.ownGroup = false;
        kelvarin = std::make_unique<child::Process>(wine);
        ASSERT_TRUE(
            poll::until([&] { return (window = findWindow("Kelvarin")) != 0; }, kStartTimeout))
            << "kelvarin.exe showed no window";
        desktop = xwindow::parentOf(window);
        // GL draws into a child window of its own that covers the client area.
        ASSERT_TRUE(
            poll::until([&] { return showsTheRoom(image::fromWindow(client())); }, kStartTimeout))
            << "no room drawn in the client area";
        ASSERT_TRUE(poll::until([&] { return hasFocus(); }, kTimeout));
        ASSERT_TRUE(steady(&start));
    }

    void TearDown() override { endKelvarin(); }

    void endKelvarin()
    {
        // Killed alone (Start::ownGroup): the desktop and the services the
        // next case's start uses live on.
        if (kelvarin)
            kelvarin->signal(SIGKILL);
        kelvarin.reset();
        // Under start.exe the program has a process of its own.
        if (throughStart && findWindow("Kelvarin") != 0)
            wineCommand("wine taskkill /f /im kelvarin.exe");
        // The next case must not find this one's window.
        EXPECT_TRUE(poll::until([] { return findWindow("Kelvarin") == 0; }, kTimeout));
    }

    // The visible window with exactly this title, or 0.
    static unsigned long findWindow(const std::string& title)
    {
        const std::string ids =
            xvfb::output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
        return ids.empty() ? 0 : std::stoul(ids);
    }

    static void xdotool(const std::string& arguments) { xvfb::run("xdotool " + arguments); }

    unsigned long client() const { return xwindow::largestChild(window).window; }

    bool hasFocus() const
    {
        const std::string focus = xvfb::output("xdotool getwindowfocus 2>/dev/null");
        const unsigned long id = focus.empty() ? 0 : std::stoul(focus);
        return id != 0 && (id == window || id == client());
    }

    bool steady(Shot* shot) const
    {
        return image::waitUntilSteady(client(), kSteady, kTimeout, shot);
    }

    bool changesFrom(const Shot& before) const
    {
        return poll::until(
            [&] {
                const Shot now = image::fromWindow(client());
                return now.width > 0 && now != before;
            },
            kTimeout);
    }

    // A menu or submenu opens as an untitled window beside the main one.
    bool menusOpen(int count) const
    {
        return poll::until([&] { return xwindow::untitledChildren(desktop) == count; }, kTimeout);
    }

    // Drags the frame's lower right corner to a new place, as a user sizes the
    // window; Wine's own sizing loop runs.
    void dragCornerTo(int x, int y) const
    {
        const Placement outer = xwindow::placement(window);
        xdotool("mousemove " + number(outer.x + outer.width - 1) + " " +
                number(outer.y + outer.height - 1) + " mousedown 1 mousemove " + number(x) + " " +
                number(y) + " mouseup 1");
    }

    bool clientBecomes(int width, int height) const
    {
        return poll::until(
            [&] {
                const Placement now = xwindow::largestChild(window);
                return now.width == width && now.height == height;
            },
            kTimeout);
    }

    // How the process the test started ended within `within`: "exit code N",
    // "signal SIGNAME" or "still running".
    std::string ending(std::chrono::milliseconds within)
    {
        if (!kelvarin)
            return "not started";
        const child::Outcome outcome = kelvarin->wait(within);
        if (!outcome.ended)
            return "still running";
        if (outcome.signal != 0)
            return std::string("signal SIG") + sigabbrev_np(outcome.signal);
        return "exit code " + std::to_string(outcome.exitCode);
    }

    // Sized away and back, so that a size message fits the viewport to the
    // client area: then the client area is the snapshot tool's frame at its
    // size and `scale`, but for the label's font, whose first glyph may
    // start `leftSlack` pixels apart.
    void expectTheSnapshotAfterSizingAwayAndBack(const std::string& scale, int leftSlack)
    {
        const Placement outer = xwindow::placement(window);
        const Placement before = xwindow::largestChild(window);
        dragCornerTo(outer.x + outer.width - 1 + 90, outer.y + outer.height - 1 + 70);
        ASSERT_TRUE(clientBecomes(before.width + 90, before.height + 70));
        dragCornerTo(outer.x + outer.width - 1, outer.y + outer.height - 1);
        ASSERT_TRUE(clientBecomes(before.width, before.height));
        Shot live;
        ASSERT_TRUE(steady(&live));

        const std::string png = root + "/snapshot.png";
        const std::string size = number(before.width) + "x" + number(before.height);
        ASSERT_EQ(xvfb::run(std::string(KELVARIN_SNAPSHOT) + " '" + png + "' --size " + size +
                            " --scale " + scale),
                  0);
        Shot drawn;
        ASSERT_TRUE(image::fromPng(png, &drawn));
        ASSERT_EQ(live.width, drawn.width);
        ASSERT_EQ(live.height, drawn.height);

        // Wine prints the name narrower and without its spaces (README, Windows):
        // the label is compared by its rows and where it starts only.
        const Label wine = labelOf(live);
        const Label ours = labelOf(drawn);
        ASSERT_GT(ours.pixels, 1000);
        EXPECT_EQ(wine.top, ours.top);
        EXPECT_EQ(wine.bottom, ours.bottom);
        EXPECT_LE(std::abs(wine.left - ours.left), leftSlack)
            << wine.left << " against " << ours.left;
        std::string above, below;
        EXPECT_EQ(image::differing(live, drawn, {0, 0, live.width, ours.top}, &above), 0) << above;
        EXPECT_EQ(
            image::differing(live, drawn, {0, ours.bottom + 1, live.width, live.height}, &below), 0)
            << below << " in a " << size << " client area";
    }

    static xvfb::Session session;
    static std::string root;
    static std::string program;
    bool throughStart = false;
    std::unique_ptr<child::Process> kelvarin;
    unsigned long window = 0;
    unsigned long desktop = 0;
    Shot start;
};

xvfb::Session Wine::session;
std::string Wine::root;
std::string Wine::program;

TEST_F(Wine, StartsInTheRoomWithTheFirstMoleculeNamed)
{
    EXPECT_TRUE(showsTheRoom(start));
    // The long first name prints as a wide band of black glyph pixels.
    EXPECT_GT(labelOf(start).pixels, 1000);
}

TEST_F(Wine, HeldLeftArrowTurnsTheMoleculeUntilReleased)
{
    xdotool("keydown Left");
    EXPECT_TRUE(changesFrom(start));
    xdotool("keyup Left");
    Shot released;
    ASSERT_TRUE(steady(&released)) << "still turning after the key was released";
    EXPECT_NE(released, start);
}

TEST_F(Wine, RStartsAndStopsContinuousTurning)
{
    xdotool("key r");
    ASSERT_TRUE(changesFrom(start));
    // Turning on by itself, with no key held.
    const Shot turning = image::fromWindow(client());
    EXPECT_TRUE(changesFrom(turning));
    xdotool("key r");
    Shot stopped;
    EXPECT_TRUE(steady(&stopped)) << "still turning after the second R";
}

TEST_F(Wine, MoleculeMenuOtherPicksWater)
{
    const int longName = labelOf(start).pixels;
    const int none = xwindow::untitledChildren(desktop);
    xdotool("key alt+m");
    ASSERT_TRUE(menusOpen(none + 1));
    xdotool("key o");
    ASSERT_TRUE(menusOpen(none + 2));
    xdotool("key w");
    ASSERT_TRUE(menusOpen(none));
    // 5 characters instead of 38.
    EXPECT_TRUE(poll::until(
        [&] {
            const int water = labelOf(image::fromWindow(client())).pixels;
            return water > 50 && water * 4 < longName;
        },
        kTimeout));
}

TEST_F(Wine, AltQuestionMarkOpensAboutAndEscapeClosesIt)
{
    xdotool("key alt+shift+slash");
    ASSERT_TRUE(poll::until([] { return findWindow("About") != 0; }, kTimeout));
    xdotool("key Escape");
    ASSERT_TRUE(poll::until([] { return findWindow("About") == 0; }, kTimeout));
    // The viewer has the keyboard again: R still toggles turning.
    Shot still;
    ASSERT_TRUE(steady(&still));
    xdotool("key r");
    EXPECT_TRUE(changesFrom(still));
    xdotool("key r");
    EXPECT_TRUE(steady(&still));
}

TEST_F(Wine, HelpInstructionsOpensAndEnterClosesIt)
{
    const int none = xwindow::untitledChildren(desktop);
    xdotool("key alt+h");
    ASSERT_TRUE(menusOpen(none + 1));
    xdotool("key i");
    ASSERT_TRUE(poll::until([] { return findWindow("Instructions") != 0; }, kTimeout));
    xdotool("key Return");
    EXPECT_TRUE(poll::until([] { return findWindow("Instructions") == 0; }, kTimeout));
}

TEST_F(Wine, SizingRefitsTheRoomAndStopsAtTheMinimumSize)
{
    const Placement outer = xwindow::placement(window);
    const Placement before = xwindow::largestChild(window);
    // Wider than high: the viewport rule leaves equal black margins left and right.
    dragCornerTo(outer.x + outer.width - 1 + 150, outer.y + outer.height - 1 + 20);
    ASSERT_TRUE(clientBecomes(before.width + 150, before.height + 20));
    Shot wide;
    ASSERT_TRUE(steady(&wide));
    EXPECT_TRUE(showsTheRoom(wide));
    const int middle = wide.height / 2;
    int left = 0;
    while (left < wide.width && isBlack(wide.at(left, middle)))
        ++left;
    int right = 0;
    while (right < wide.width && isBlack(wide.at(wide.width - 1 - right, middle)))
        ++right;
    EXPECT_GT(left, 0);
    EXPECT_LE(std::abs(left - right), 1) << left << " and " << right;

    dragCornerTo(outer.x + 100, outer.y + 100);
    EXPECT_TRUE(poll::until(
        [&] {
            const Placement now = xwindow::placement(window);
            return now.width == kMinTrackWidth && now.height == kMinTrackHeight;
        },
        kTimeout));
    Shot small;
    ASSERT_TRUE(steady(&small));
    EXPECT_TRUE(showsTheRoom(small));
}

TEST_F(Wine, AfterSizingAwayAndBackTheClientIsTheSnapshotToolsFrame)
{
    expectTheSnapshotAfterSizingAwayAndBack("1", 0);
}

// The exit code as Wine's server has it, through start /wait: the server
// sends SIGKILL to a process that has not gone a second after its exit, as
// its exit handlers on a loaded machine may take that long, and a program
// that exited with code 0 then ends by that signal.
TEST_F(Wine, FileExitEndsWithCodeZero)
{
    endKelvarin();
    throughStart = true;
    startKelvarin();
    ASSERT_FALSE(HasFailure());
    const int none = xwindow::untitledChildren(desktop);
    xdotool("key alt+f");
    ASSERT_TRUE(menusOpen(none + 1));
    xdotool("key x");
    EXPECT_EQ(ending(kTimeout), "exit code 0");
}

// At 200 % (LogPixels 192) the program, which is DPI-aware, makes its window
// and its minimum size twice the 96-dpi ones and draws the picture at the
// screen's resolution: the snapshot tool's at scale 2.
class WineAt192Dpi : public Wine {
protected:
    static void SetUpTestSuite() { setUpPrefix(192); }
};

TEST_F(WineAt192Dpi, TheWindowIsTwiceTheSizeAndStopsAtTwiceTheMinimum)
{
    const Placement outer = xwindow::placement(window);
    EXPECT_EQ(outer.width, 2 * 533);
    EXPECT_EQ(outer.height, 2 * 584);
    EXPECT_TRUE(showsTheRoom(start));
    dragCornerTo(outer.x + 100, outer.y + 100);
    EXPECT_TRUE(poll::until(
        [&] {
            const Placement now = xwindow::placement(window);
            return now.width == 2 * kMinTrackWidth && now.height == 2 * kMinTrackHeight;
        },
        kTimeout));
}

// Wine's substitute for Arial at 48 pixels puts the first glyph's ink a pixel
// from where FreeType's does.
TEST_F(WineAt192Dpi, AfterSizingAwayAndBackTheClientIsTheSnapshotToolsFrameAtScaleTwo)
{
    expectTheSnapshotAfterSizingAwayAndBack("2", 1);
}

}  // namespace
