// The Qt backend under a window manager (openbox in a private Xvfb): the
// outer size is set once; maximising, restoring and minimising are the
// window manager's, and the window only reports them as WM_SIZE.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/backends/qt/qt_window_system.h"
#include "platform/model/window_layer.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/openbox_session.h"
#include "tests/support/xvfb_session.h"

namespace {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size& other) const
    {
        return width == other.width && height == other.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Size& s)
{
    return out << s.width << "x" << s.height;
}

xvfb::Session session;
openbox::Session windowManager;
bool ready = false;
std::string problem;

// The window's size with the window manager's frame around it.
Size outerSize(const std::string& xid)
{
    Size size;
    return xvfb::framedSize(xid, &size.width, &size.height) ? size : Size{};
}

Size workArea()
{
    int x = 0, y = 0;
    Size area;
    const std::string text = xvfb::output("xprop -root _NET_WORKAREA");
    const size_t equals = text.find('=');
    if (equals != std::string::npos)
        std::sscanf(text.c_str() + equals + 1, " %d, %d, %d, %d", &x, &y, &area.width,
                    &area.height);
    return area;
}

UINT lastSizeType()
{
    const auto sizes = recording::received(WM_SIZE);
    return sizes.empty() ? UINT(-1) : UINT(sizes.back().wParam);
}

class UnderOpenbox : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A failure here is reported by every test's SetUp: none is skipped.
        for (const char* program : {"Xvfb", "xdotool", "xprop", "openbox", "wmctrl"}) {
            if (!xvfb::haveProgram(program)) {
                problem = std::string(program) + " is missing: run scripts/install-deps.sh --test";
                return;
            }
        }
        if (!xvfb::start(&session)) {
            problem = "Xvfb did not start";
            return;
        }
        platform::window::installWindowSystem(platform::window::createQtWindowSystem());
        if (!openbox::start(&windowManager)) {
            problem = windowManager.problem;
            return;
        }
        ready = true;
    }

    static void TearDownTestSuite()
    {
        openbox::stop(&windowManager);
        xvfb::stop(&session);
    }

    void SetUp() override
    {
        ASSERT_TRUE(ready) << problem;
        menu = recording::sampleMenu();
        recording::registerClass(&menu, POINT{434, 485});
        window = recording::createWindow(733, 684);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        ASSERT_TRUE(recording::pumpUntil([this] {
            xid = xvfb::output("xdotool search --onlyvisible --name '^Recording$' | head -n1");
            return !xid.empty();
        }));
        xid.pop_back();
        // The frame is known once the window manager has put it around the window.
        ASSERT_TRUE(recording::pumpUntil([this] {
            return outerSize(xid) == Size{733, 684};
        })) << "outer size "
            << outerSize(xid);
    }

    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        recording::pumpUntil([] { return true; });
    }

    void wmctrl(const std::string& arguments)
    {
        ASSERT_EQ(xvfb::run("wmctrl -i -r " + xid + " " + arguments), 0) << arguments;
    }

    platform::MenuTemplate menu;
    HWND window = nullptr;
    std::string xid;
};

// The first window's frame is the guess for the next one's, which Qt shows
// before the window manager has framed it: the frame not yet said is not
// taken for no frame at all.
TEST_F(UnderOpenbox, ASecondWindowGetsItsOuterSizeToo)
{
    DestroyWindow(window);
    window = nullptr;
    ASSERT_TRUE(recording::pumpUntil(
        [] { return xvfb::output("xdotool search --onlyvisible --name '^Recording$'").empty(); }));
    window = recording::createWindow(733, 684);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    ASSERT_TRUE(recording::pumpUntil([this] {
        xid = xvfb::output("xdotool search --onlyvisible --name '^Recording$' | head -n1");
        return !xid.empty();
    }));
    xid.pop_back();
    Size outer;
    EXPECT_TRUE(recording::pumpUntil([&] {
        outer = outerSize(xid);
        return outer == Size{733, 684};
    })) << "outer size "
        << outer;
}

TEST_F(UnderOpenbox, MaximiseFillsTheWorkAreaAndRestoreGivesBackTheOuterSizeEveryTime)
{
    const Size area = workArea();
    ASSERT_GT(area.width, 733);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        recording::clear();
        wmctrl("-b add,maximized_vert,maximized_horz");
        RECT client{};
        EXPECT_TRUE(recording::pumpUntil([&] {
            GetClientRect(window, &client);
            return lastSizeType() == SIZE_MAXIMIZED && outerSize(xid) == area && client.right > 733;
        })) << "outer size "
            << outerSize(xid) << ", work area " << area << ", client width " << client.right;
        // One message for the change, with its final state and size.
        EXPECT_EQ(recording::received(WM_SIZE).size(), 1u);
        EXPECT_EQ(recording::received(WM_SIZE).back().lParam,
                  MAKELPARAM(client.right, client.bottom));

        recording::clear();
        wmctrl("-b remove,maximized_vert,maximized_horz");
        EXPECT_TRUE(recording::pumpUntil([&] {
            return lastSizeType() == SIZE_RESTORED && outerSize(xid) == Size{733, 684};
        })) << "outer size "
            << outerSize(xid);
        EXPECT_EQ(recording::received(WM_SIZE).size(), 1u);
        // Sizes are only reported: the window sends no sizing of its own.
        EXPECT_TRUE(recording::received(WM_SIZING).empty());
    }
}

TEST_F(UnderOpenbox, MinimiseReportsAnEmptyClientAreaAndRestoreTheOldSize)
{
    RECT before;
    ASSERT_TRUE(GetClientRect(window, &before));
    recording::clear();
    ASSERT_EQ(xvfb::run("xdotool windowminimize " + xid), 0);
    EXPECT_TRUE(recording::pumpUntil([] { return lastSizeType() == SIZE_MINIMIZED; }));
    EXPECT_EQ(recording::received(WM_SIZE).back().lParam, MAKELPARAM(0, 0));
    recording::clear();
    ASSERT_EQ(xvfb::run("wmctrl -i -a " + xid), 0);
    EXPECT_TRUE(recording::pumpUntil([] { return lastSizeType() == SIZE_RESTORED; }));
    EXPECT_EQ(recording::received(WM_SIZE).back().lParam, MAKELPARAM(before.right, before.bottom));
    EXPECT_EQ(recording::received(WM_SIZE).size(), 1u);
    EXPECT_TRUE(recording::pumpUntil([&] {
        return outerSize(xid) == Size{733, 684};
    })) << "outer size "
        << outerSize(xid);
}

}  // namespace
