// The Qt backend end to end: a real window on a private Xvfb, driven with
// xdotool, its input arriving at the procedure as Win32 messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <functional>
#include <unistd.h>

#include "platform/linux/window/message_queue.h"
#include "recording_window.h"
#include "xvfb_session.h"

namespace {

xvfb::Session session;

class QtBackend : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (xvfb::haveProgram("Xvfb") && xvfb::haveProgram("xdotool"))
            xvfb::start(&session);
    }

    static void TearDownTestSuite() { xvfb::stop(&session); }

    void SetUp() override
    {
        if (session.pid <= 0)
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        menu = recording::sampleMenu();
        recording::registerClass(&menu, POINT{434, 485});
        window = recording::createWindow();
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        recording::clear();
        // The first exposure repaints: the window is on screen from then on.
        ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_PAINT).empty(); }));
        xid = xvfb::output("xdotool search --sync --onlyvisible --name '^Recording$' | head -n1");
        ASSERT_FALSE(xid.empty());
        xid.pop_back();
        recording::clear();
    }

    // Dispatches what arrives until `done` holds; false after ten seconds.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            usleep(2000);
        }
    }

    platform::MenuTemplate menu;
    HWND window = nullptr;
    std::string xid;
};

TEST_F(QtBackend, KeyDownAndUpArriveAsWin32MessagesWithAutoRepeat)
{
    // Held past the X server's auto-repeat delay (660 ms by default).
    ASSERT_EQ(xvfb::run("xdotool keydown Left sleep 1.2 keyup Left"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_KEYUP).empty(); }));
    const auto downs = recording::received(WM_KEYDOWN);
    ASSERT_GE(downs.size(), 3u);
    for (size_t i = 0; i < downs.size(); ++i) {
        EXPECT_EQ(downs[i].wParam, WPARAM(VK_LEFT));
        EXPECT_EQ((downs[i].lParam & platform::window::kKeyWasDown) != 0, i > 0) << i;
    }
    const auto ups = recording::received(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, WPARAM(VK_LEFT));
    EXPECT_NE(ups[0].lParam & platform::window::kKeyReleased, 0);
}

TEST_F(QtBackend, AltShiftSlashGivesSysCharQuestionMark)
{
    ASSERT_EQ(xvfb::run("xdotool key alt+shift+slash"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_SYSCHAR).empty(); }));
    const auto chars = recording::received(WM_SYSCHAR);
    EXPECT_EQ(chars[0].wParam, WPARAM(63));
    const auto keys = recording::received(WM_SYSKEYDOWN);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().wParam, WPARAM(VK_OEM_2));
    EXPECT_TRUE(recording::received(WM_KEYDOWN).empty() ||
                recording::received(WM_KEYDOWN).back().wParam != VK_OEM_2);
}

TEST_F(QtBackend, MenuCommandArrivesAsWmCommand)
{
    // Alt+F opens File through DefWindowProcA; X is Exit's mnemonic there.
    ASSERT_EQ(xvfb::run("xdotool key alt+f"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_SYSCHAR).empty(); }));
    ASSERT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    ASSERT_EQ(xvfb::run("xdotool key x"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_COMMAND).empty(); }));
    EXPECT_EQ(recording::received(WM_COMMAND)[0].wParam, MAKEWPARAM(105, 0));
}

TEST_F(QtBackend, TitleClassAndOuterSizeReachTheXServer)
{
    const std::string name = xvfb::output("xprop -id " + xid + " WM_NAME WM_CLASS");
    EXPECT_NE(name.find("\"Recording\""), std::string::npos) << name;
    EXPECT_NE(name.find("\"RECORDING\""), std::string::npos) << name;
    // With no window manager there is no frame: the outer size is the X window's.
    const std::string geometry = xvfb::output("xdotool getwindowgeometry " + xid);
    EXPECT_NE(geometry.find("Geometry: 533x584"), std::string::npos) << geometry;
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 533);
    EXPECT_LT(client.bottom, 584);
    EXPECT_GT(client.bottom, 584 - 60);
}

}  // namespace
