// How the viewer ends when it cannot start: every way of not reaching a
// display, and every display it cannot draw on, is said on stderr with exit
// code 1 before Qt starts, where Qt could abort or crash; a window without
// OpenGL gets a message box, its text and reason on stderr, and exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/free_display.h"
#include "tests/support/poll_until.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

const std::string kNoDisplay = "kelvarin: no display to open a window on (";
const std::string kNoContext =
    "Error!: Kelvarin draws with OpenGL 1.1, but no OpenGL rendering context could be created "
    "for its window.\n";

class ViewerStart : public testing::Test {
protected:
    // Only what a desktop session would give, and the case's own variables.
    std::vector<std::string> environment(const std::vector<std::string>& variables) const
    {
        std::vector<std::string> e = {std::string("PATH=") + std::getenv("PATH"),
                                      "HOME=" + scratch.path(),
                                      "XDG_RUNTIME_DIR=" + scratch.path()};
        e.insert(e.end(), variables.begin(), variables.end());
        return e;
    }

    child::Outcome run(const std::vector<std::string>& variables) const
    {
        child::Process viewer({KELVARIN_VIEWER}, environment(variables), scratch.path());
        return viewer.wait(poll::kPatience);
    }

    child::Scratch scratch;
};

struct Case {
    const char* what;
    std::vector<std::string> variables;
    std::string reason;
};

TEST_F(ViewerStart, EveryDisplayThatCannotBeReachedIsReportedWithCodeOne)
{
    const std::string unused = unusedXDisplay();
    const Case cases[] = {
        {"nothing named", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set)."},
        {"no X server at that number",
         {"DISPLAY=" + unused},
         "cannot connect to the X display '" + unused + "')."},
        {"garbage DISPLAY",
         {"DISPLAY=no display here!"},
         "cannot connect to the X display 'no display here!')."},
        {"dead WAYLAND_DISPLAY",
         {"WAYLAND_DISPLAY=kelvarin-gone"},
         "cannot connect to the Wayland display 'kelvarin-gone'; DISPLAY is not set)."},
        {"dead Wayland and dead X",
         {"WAYLAND_DISPLAY=kelvarin-gone", "DISPLAY=" + unused},
         "cannot connect to the Wayland display 'kelvarin-gone'; "
         "cannot connect to the X display '" +
             unused + "')."},
        {"Wayland session with no compositor",
         {"XDG_SESSION_TYPE=wayland"},
         "cannot connect to the Wayland display 'wayland-0'; DISPLAY is not set)."},
        {"unknown Qt platform",
         {"QT_QPA_PLATFORM=bogus"},
         "the Qt platform plugin 'bogus' is not installed; installed Qt platforms it runs on: "},
        {"unknown Qt platform, then dead X",
         {"QT_QPA_PLATFORM=bogus;xcb", "DISPLAY=" + unused},
         "the Qt platform plugin 'bogus' is not installed; cannot connect to the X display '" +
             unused + "'; installed Qt platforms it runs on: "},
    };
    for (const Case& c : cases) {
        const child::Outcome outcome = run(c.variables);
        ASSERT_TRUE(outcome.ended) << c.what;
        EXPECT_EQ(outcome.exitCode, 1) << c.what << ", ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.err.rfind(kNoDisplay + c.reason, 0), 0u) << c.what << ":\n"
                                                                   << outcome.err;
        EXPECT_EQ(outcome.err.find("Reinstalling"), std::string::npos) << c.what;
        EXPECT_EQ(outcome.out, "") << c.what;
    }
}

// Every case is said on stderr in one line, before Qt starts: nothing of
// Qt's own is printed, no window is made.
void expectRefusedBeforeQt(const child::Outcome& outcome, const std::string& what,
                           const std::string& reason)
{
    ASSERT_TRUE(outcome.ended) << what;
    EXPECT_EQ(outcome.signal, 0) << what;
    EXPECT_EQ(outcome.exitCode, 1) << what;
    EXPECT_EQ(outcome.err.rfind(kNoDisplay + reason, 0), 0u) << what << ":\n" << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.out, "") << what;
}

TEST_F(ViewerStart, AWaylandSocketThatCannotBeUsedIsReportedWithCodeOne)
{
    const Case cases[] = {
        {"a socket number that is not open",
         {"WAYLAND_SOCKET=99"},
         "WAYLAND_SOCKET 99 is not an open socket; DISPLAY is not set)."},
        {"no number",
         {"WAYLAND_SOCKET=junk"},
         "WAYLAND_SOCKET 'junk' is not a descriptor number; DISPLAY is not set)."},
        {"a descriptor that is no socket",
         {"WAYLAND_SOCKET=0", "QT_QPA_PLATFORM=wayland"},
         "WAYLAND_SOCKET 0 is not an open socket)."},
    };
    for (const Case& c : cases)
        expectRefusedBeforeQt(run(c.variables), c.what, c.reason);
}

class ViewerStartOnX : public ViewerStart {
protected:
    static void SetUpTestSuite() { xvfb::start(&session); }
    static void TearDownTestSuite() { xvfb::stop(&session); }
    // Reported by every test: none is skipped.
    void SetUp() override { ASSERT_TRUE(session.server) << "Xvfb did not start"; }

    static std::string liveDisplay() { return "DISPLAY=:" + std::to_string(session.display); }
    // The first visible window of the process with this title, or "".
    static std::string windowOf(pid_t pid, const std::string& title)
    {
        std::string id =
            xvfb::output("timeout 120 xdotool search --sync --all --onlyvisible --pid " +
                         std::to_string(pid) + " --name '^" + title + "$' | head -n 1");
        while (!id.empty() && id.back() == '\n')
            id.pop_back();
        return id;
    }

    static xvfb::Session session;
};

xvfb::Session ViewerStartOnX::session;

TEST_F(ViewerStartOnX, AnUnknownPlatformIsRefusedEvenWithALiveDisplay)
{
    const child::Outcome outcome = run({liveDisplay(), "QT_QPA_PLATFORM=bogus"});
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exitCode, 1);
    const std::string reason = "the Qt platform plugin 'bogus' is not installed";
    EXPECT_EQ(outcome.err.rfind(kNoDisplay + reason, 0), 0u) << outcome.err;
}

// Every platform plugin Debian's Qt 6 ships but X11's and Wayland's, with
// the arguments a user might give, while a live X display is there too.
TEST_F(ViewerStartOnX, EveryQtPlatformItCannotDrawOnIsRefusedWithCodeOne)
{
    const char* const platforms[] = {"eglfs",        "linuxfb:fb=/dev/fb0", "minimal",
                                     "minimalegl",   "offscreen",           "vkkhrdisplay",
                                     "vnc:port=5998"};
    for (const std::string platform : platforms) {
        const std::string name = platform.substr(0, platform.find(':'));
        expectRefusedBeforeQt(run({liveDisplay(), "QT_QPA_PLATFORM=" + platform}), platform,
                              "Kelvarin cannot draw on the Qt platform '" + name +
                                  "'; installed Qt platforms it runs on: ");
    }
}

TEST_F(ViewerStartOnX, AScreenQtCannotPaintOnIsReportedWithCodeOne)
{
    xvfb::Session eightBits;
    eightBits.depth = 8;
    ASSERT_TRUE(xvfb::start(&eightBits)) << "Xvfb of 8 bits did not start";
    const std::string display = ":" + std::to_string(eightBits.display);
    const child::Outcome outcome = run({"DISPLAY=" + display});
    xvfb::stop(&eightBits);
    setenv("DISPLAY", (":" + std::to_string(session.display)).c_str(), 1);
    expectRefusedBeforeQt(outcome, "8-bit screen",
                          "Qt paints only on TrueColor screens of 16 to 32 bits, and the screen "
                          "of the X display '" +
                              display + "' is 8-bit PseudoColor).");
}

// At a scale where the window would be larger than OpenGL draws (llvmpipe's
// rasteriser crashed drawing into one) the viewer says so and ends; below it
// the window keeps its size.
TEST_F(ViewerStartOnX, AScaleNoOpenGLCanDrawAtIsRefusedWithCodeOne)
{
    for (const char* dpi : {"100000", "50000"}) {
        const child::Outcome outcome = run({liveDisplay(), std::string("QT_FONT_DPI=") + dpi});
        ASSERT_TRUE(outcome.ended) << dpi;
        EXPECT_EQ(outcome.signal, 0) << dpi;
        EXPECT_EQ(outcome.exitCode, 1) << dpi << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find("kelvarin: at this screen's scale ("), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find(" device pixels, more than OpenGL can draw (16384 x 16384 at "
                                   "most).\n"),
                  std::string::npos)
            << outcome.err;
    }
    child::Process viewer({KELVARIN_VIEWER}, environment({liveDisplay(), "QT_FONT_DPI=400"}),
                          scratch.path());
    EXPECT_FALSE(windowOf(viewer.pid(), "Kelvarin").empty()) << viewer.errSoFar();
}

TEST_F(ViewerStartOnX, PlatformsThatCannotBeReachedFallBackToTheLiveX)
{
    const std::vector<std::vector<std::string>> cases = {
        {liveDisplay(), "WAYLAND_DISPLAY=kelvarin-gone"},
        {liveDisplay(), "QT_QPA_PLATFORM=bogus;xcb"},
        {liveDisplay(), "QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=kelvarin-gone"},
        {liveDisplay(), "QT_QPA_PLATFORM=offscreen;xcb"},
        {liveDisplay(), "WAYLAND_SOCKET=99"},
    };
    for (const auto& variables : cases) {
        child::Process viewer({KELVARIN_VIEWER}, environment(variables), scratch.path());
        EXPECT_FALSE(windowOf(viewer.pid(), "Kelvarin").empty()) << variables.back();
        EXPECT_TRUE(viewer.running()) << variables.back();
        // Qt was handed the platform that works, not left to try the others.
        viewer.stop();
        EXPECT_EQ(viewer.wait(poll::kPatience).err.find("Qt platform plugin"), std::string::npos)
            << variables.back();
    }
}

// An X server of its own that offers no GLX, as a desktop without GL would;
// the suite's server is the display again afterwards.
struct ServerWithoutGlx {
    explicit ServerWithoutGlx(const xvfb::Session& suite) : suiteDisplay(suite.display)
    {
        session.withoutGlx = true;
        started = xvfb::start(&session);
    }
    ~ServerWithoutGlx()
    {
        xvfb::stop(&session);
        setenv("DISPLAY", (":" + std::to_string(suiteDisplay)).c_str(), 1);
    }
    std::string display() const { return "DISPLAY=:" + std::to_string(session.display); }

    xvfb::Session session;
    int suiteDisplay;
    bool started = false;
};

TEST_F(ViewerStartOnX, NoOpenGLForTheWindowShowsAMessageBoxThenEndsWithCodeOne)
{
    const ServerWithoutGlx server(session);
    ASSERT_TRUE(server.started) << "Xvfb without GLX did not start";
    child::Process viewer({KELVARIN_VIEWER}, environment({server.display()}), scratch.path());
    const std::string box = windowOf(viewer.pid(), "Error!");
    ASSERT_FALSE(box.empty()) << "no message box";
    EXPECT_TRUE(viewer.running()) << "the box waits for the user";
    // Said on stderr as well, with the reason, unasked.
    EXPECT_TRUE(poll::until([&] { return viewer.errSoFar().find(kNoContext) != std::string::npos; },
                            poll::kPatience))
        << viewer.errSoFar();
    xvfb::run("xdotool windowfocus --sync " + box + " key Return");
    const child::Outcome outcome = viewer.wait(poll::kPatience);
    ASSERT_TRUE(outcome.ended) << "still running after the box was answered";
    EXPECT_EQ(outcome.exitCode, 1) << "ended by signal " << outcome.signal;
    EXPECT_NE(outcome.err.find("\nkelvarin: GL surface: GLX has no window config"),
              std::string::npos)
        << outcome.err;
}

// The start-up stamps KELVARIN_TIMELINE asks for, as (time, step) pairs.
std::vector<std::pair<long long, std::string>> timelineOf(const std::string& err)
{
    std::vector<std::pair<long long, std::string>> stamps;
    std::istringstream lines(err);
    std::string line;
    const std::string prefix = "kelvarin-timeline ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const size_t space = line.find(' ', prefix.size());
        if (space == std::string::npos)
            continue;
        stamps.emplace_back(std::stoll(line.substr(prefix.size(), space - prefix.size())),
                            line.substr(space + 1));
    }
    return stamps;
}

TEST_F(ViewerStartOnX, TheTimelineListsTheStartUpStepsInOrderAndEndsAtTheFirstFrame)
{
    child::Process viewer({KELVARIN_VIEWER}, environment({liveDisplay(), "KELVARIN_TIMELINE=1"}),
                          scratch.path());
    ASSERT_TRUE(poll::until(
        [&] { return viewer.errSoFar().find(" frame presented\n") != std::string::npos; },
        poll::kPatience))
        << viewer.errSoFar();
    // More exposures and frames: none of them is stamped any more.
    const std::string window = windowOf(viewer.pid(), "Kelvarin");
    ASSERT_FALSE(window.empty());
    xvfb::run("xdotool windowsize --sync " + window + " 700 650");
    xvfb::run("xdotool windowunmap --sync " + window + " windowmap --sync " + window);
    viewer.stop();
    const std::vector<std::pair<long long, std::string>> stamps =
        timelineOf(viewer.wait(poll::kPatience).err);

    ASSERT_FALSE(stamps.empty());
    EXPECT_EQ(stamps.back().second, "frame presented");
    EXPECT_EQ(std::count_if(stamps.begin(), stamps.end(),
                            [](const auto& s) { return s.second == "frame presented"; }),
              1);
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_LE(stamps[i - 1].first, stamps[i].first) << stamps[i].second;
    // ShowWindow returns with the window on screen, before the graphics
    // context is made, so the first frame drawn is presented.
    const std::vector<std::string> steps = {"main",
                                            "display chosen",
                                            "QApplication ready",
                                            "window created",
                                            "shown",
                                            "exposed",
                                            "context created",
                                            "context current",
                                            "glyph lists built",
                                            "bitmap loaded",
                                            "bitmap released",
                                            "bitmap loaded",
                                            "bitmap released",
                                            "frame presented"};
    size_t next = 0;
    for (const auto& stamp : stamps) {
        if (next < steps.size() && stamp.second == steps[next])
            ++next;
    }
    EXPECT_EQ(next, steps.size()) << "missing or out of order: "
                                  << steps[std::min(next, steps.size() - 1)];
    EXPECT_EQ(std::count_if(stamps.begin(), stamps.end(),
                            [](const auto& s) { return s.second == "frame not presented"; }),
              0);
}

TEST_F(ViewerStartOnX, WithoutTheTimelineAskedNothingIsStamped)
{
    for (const char* value : {"", "0"}) {
        child::Process viewer(
            {KELVARIN_VIEWER},
            environment({liveDisplay(), std::string("KELVARIN_TIMELINE=") + value}),
            scratch.path());
        const std::string window = windowOf(viewer.pid(), "Kelvarin");
        ASSERT_FALSE(window.empty()) << value;
        xvfb::run("xdotool windowsize --sync " + window + " 700 650");
        viewer.stop();
        EXPECT_EQ(viewer.wait(poll::kPatience).err.find("kelvarin-timeline"), std::string::npos)
            << value;
    }
}

}  // namespace
