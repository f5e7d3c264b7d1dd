// The real viewer under a private Xvfb, driven with xdotool as a user would
// drive it, and judged from what the screen shows.
#include <gtest/gtest.h>

// After GoogleTest, whose names the X11 macros would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/screen_capture.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

using screen::Rgb;
using screen::Shot;

constexpr Rgb kXWall = {24, 41, 106};
constexpr Rgb kZWall = {129, 29, 55};
constexpr Rgb kCeiling = {211, 199, 184};
constexpr Rgb kBlack = {0, 0, 0};

class Viewer : public testing::Test {
protected:
    // A failure here would only skip the tests; SetUp fails each of them.
    static void SetUpTestSuite()
    {
        if (xvfb::haveProgram("Xvfb") && xvfb::haveProgram("xdotool"))
            xvfb::start(&session);
    }
    static void TearDownTestSuite() { xvfb::stop(&session); }

    void SetUp() override
    {
        ASSERT_GT(session.pid, 0)
            << "needs xvfb and xdotool (scripts/install-deps.sh installs them), and Xvfb to start";
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(KELVARIN_VIEWER, KELVARIN_VIEWER, static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string id =
            xvfb::output("timeout 20 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1");
        ASSERT_FALSE(id.empty()) << "the viewer showed no window";
        window = std::stoul(id);
        xdotool("windowactivate --sync " + std::to_string(window));
        settle();
    }

    void TearDown() override
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    static void xdotool(const std::string& arguments)
    {
        xvfb::run("xdotool " + arguments);
    }
    // Time for the viewer to take in what was sent and draw it.
    static void settle() { std::this_thread::sleep_for(400ms); }

    Shot shot() const { return screen::grab(window); }

    // The exit code once the viewer has ended by itself, or -1.
    int exitCode(std::chrono::milliseconds within)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    static int labelBlack(const Shot& s) { return s.count(kBlack, s.height / 8, s.height / 4, 30); }

    static xvfb::Session session;
    pid_t pid = -1;
    unsigned long window = 0;
};

xvfb::Session Viewer::session;

TEST_F(Viewer, StartsInTheRoomWithTheFirstMoleculeNamed)
{
    const Shot s = shot();
    ASSERT_GT(s.width, 0);
    const int middle = s.height / 2;
    EXPECT_GT(s.count(kXWall, middle, middle + 1, 3), s.width / 4);  // left wall
    EXPECT_GT(s.count(kZWall, middle, middle + 1, 3), s.width / 4);  // right wall
    EXPECT_GT(s.count(kCeiling, s.height / 8, s.height / 8 + 1, 3), s.width / 2);
    // The long first name prints as a wide band of black glyph pixels.
    EXPECT_GT(labelBlack(s), 1500);
}

TEST_F(Viewer, ClientAreaIsTheSnapshotToolsFrameAtTheSameSize)
{
    // The client area is the GL window inside the top-level one.
    const screen::Placement outer = screen::placement(window);
    const screen::Placement client = screen::largestChild(window);
    ASSERT_GT(client.width, 0);
    ASSERT_LT(client.height, outer.height);
    // Away and back to the size the graphics context was created at, so the
    // frame is drawn at the window's final size.
    const auto clientIs = [&](int width, int height) {
        const screen::Placement now = screen::largestChild(window);
        return now.width == width && now.height == height;
    };
    xdotool("windowsize " + std::to_string(window) + " " + std::to_string(outer.width + 67) + " " +
            std::to_string(outer.height + 41));
    ASSERT_TRUE(screen::waitUntil([&] { return clientIs(client.width + 67, client.height + 41); }, 20s));
    xdotool("windowsize " + std::to_string(window) + " " + std::to_string(outer.width) + " " +
            std::to_string(outer.height));
    ASSERT_TRUE(screen::waitUntil([&] { return clientIs(client.width, client.height); }, 20s));
    Shot live;
    ASSERT_TRUE(screen::waitUntilSteady(client.window, 1s, 20s, &live));

    char folder[] = "/tmp/kelvarin-viewer-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string png = std::string(folder) + "/snapshot.png";
    const std::string size = std::to_string(client.width) + "x" + std::to_string(client.height);
    ASSERT_EQ(xvfb::run(std::string(KELVARIN_SNAPSHOT) + " " + png + " --size " + size), 0);
    Shot drawn;
    ASSERT_TRUE(screen::readPng(png, &drawn));
    std::remove(png.c_str());
    rmdir(folder);

    ASSERT_EQ(drawn.width, live.width);
    ASSERT_EQ(drawn.height, live.height);
    int differing = 0;
    for (size_t i = 0; i < live.pixels.size(); ++i)
        differing += live.pixels[i] != drawn.pixels[i];
    EXPECT_EQ(differing, 0) << "of " << live.pixels.size() << " pixels at " << size;
}

TEST_F(Viewer, HeldLeftArrowTurnsTheMoleculeUntilReleased)
{
    const Shot before = shot();
    xdotool("keydown Left");
    std::this_thread::sleep_for(700ms);
    const Shot turning = shot();
    xdotool("keyup Left");
    settle();
    const Shot released = shot();
    settle();
    EXPECT_FALSE(turning == before);
    EXPECT_TRUE(shot() == released);
}

TEST_F(Viewer, RStartsAndStopsContinuousTurning)
{
    xdotool("key r");
    settle();
    const Shot a = shot();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(shot() == a);
    xdotool("key r");
    settle();
    const Shot stopped = shot();
    settle();
    EXPECT_TRUE(shot() == stopped);
}

TEST_F(Viewer, MoleculeMenuPicksWater)
{
    const int longName = labelBlack(shot());
    xdotool("key alt+m");
    settle();
    xdotool("key o");
    settle();
    xdotool("key w");
    settle();
    const int water = labelBlack(shot());
    EXPECT_GT(water, 50);
    EXPECT_LT(water * 4, longName);  // 5 characters instead of 38
}

TEST_F(Viewer, AltQuestionMarkOpensAboutAndEscapeClosesIt)
{
    xdotool("key alt+shift+slash");
    const std::string about = xvfb::output("timeout 5 xdotool search --sync --onlyvisible --name '^About$'");
    EXPECT_FALSE(about.empty());
    xdotool("key Escape");
    settle();
    EXPECT_TRUE(xvfb::output("xdotool search --onlyvisible --name '^About$'").empty());
    // The viewer has the keyboard again: R still toggles turning.
    xdotool("key r");
    settle();
    const Shot a = shot();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(shot() == a);
}

TEST_F(Viewer, FileExitEndsWithCodeZero)
{
    xdotool("key alt+f");
    settle();
    xdotool("key x");
    EXPECT_EQ(exitCode(5000ms), 0);
}

TEST_F(Viewer, CloseBoxEndsWithCodeZero)
{
    // What a window manager sends when the close box is clicked.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XCloseDisplay(display);
    EXPECT_EQ(exitCode(5000ms), 0);
}

}  // namespace
