// The Qt backend end to end: a real window on a private Xvfb, driven with
// xdotool, its input arriving at the procedure as Win32 messages.
#include <gtest/gtest.h>

#include "platform/backends/qt/qt_window_system.h"
#include "platform/model/window_input.h"
#include "platform/model/window_layer.h"

#include <GL/gl.h>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <unistd.h>

#include "tests/platform/model/button_sequences.h"
#include "tests/platform/model/key_sequences.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/image.h"
#include "tests/support/poll_until.h"
#include "tests/support/xvfb_session.h"

namespace {

xvfb::Session session;

class QtBackend : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (xvfb::haveProgram("Xvfb") && xvfb::haveProgram("xdotool"))
            xvfb::start(&session);
        platform::window::installWindowSystem(platform::window::createQtWindowSystem());
    }

    static void TearDownTestSuite() { xvfb::stop(&session); }

    void SetUp() override
    {
        if (!session.server)
            FAIL() << "Xvfb and xdotool are needed (scripts/install-deps.sh --test installs them)";
        menu = recording::sampleMenu();
        recording::registerClass(&menu, POINT{434, 485});
        window = recording::createWindow();
        ASSERT_NE(window, nullptr);
        recording::clear();
        ShowWindow(window, SW_SHOWNORMAL);
        exposedWhenShown = recordingWindowExposed();
        UpdateWindow(window);
        // The window is on screen once its first paint has come.
        ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_PAINT).empty(); }));
        // Shown windows are activated: the keyboard comes to the client area.
        ASSERT_TRUE(pumpUntil([] {
            return QApplication::activeWindow() && QApplication::focusWidget() &&
                   QApplication::activeWindow()->windowTitle() == QLatin1String("Recording");
        }));
        xid = xvfb::output("xdotool search --sync --onlyvisible --name '^Recording$' | head -n1");
        ASSERT_FALSE(xid.empty());
        xid.pop_back();
        recording::clear();
    }

    void TearDown() override
    {
        recording::keepSystemKeys(false);
        if (window)
            DestroyWindow(window);
        pumpUntil([] { return true; });
    }

    static bool pumpUntil(const std::function<bool()>& done) { return recording::pumpUntil(done); }

    static bool recordingWindowExposed()
    {
        for (const QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->title() == QLatin1String("Recording") && w->isExposed())
                return true;
        }
        return false;
    }

    platform::MenuTemplate menu;
    HWND window = nullptr;
    bool exposedWhenShown = false;
    std::string xid;
};

TEST_F(QtBackend, KeyDownAndUpArriveAsWin32MessagesWithTheUnfetchedRepeatsMerged)
{
    // Held past the X server's auto-repeat delay (660 ms by default), while
    // nothing is fetched: the repeats wait in the queue and become one.
    ASSERT_EQ(xvfb::run("xdotool keydown Left sleep 1.2 keyup Left"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_KEYUP).empty(); }));
    const auto downs = recording::received(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    for (size_t i = 0; i < downs.size(); ++i) {
        EXPECT_EQ(downs[i].wParam, WPARAM(VK_LEFT));
        EXPECT_EQ((downs[i].lParam & platform::window::kKeyWasDown) != 0, i > 0) << i;
    }
    EXPECT_EQ(downs[0].lParam & platform::window::kKeyRepeatCount, 1);
    EXPECT_GE(downs[1].lParam & platform::window::kKeyRepeatCount, 3);
    const auto ups = recording::received(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, WPARAM(VK_LEFT));
    EXPECT_NE(ups[0].lParam & platform::window::kKeyReleased, 0);
}

// The same table the scripted window system's test runs: the two give the
// same messages for the same keys.
TEST_F(QtBackend, KeySequencesGiveTheMessagesTheScriptedSystemGives)
{
    recording::keepSystemKeys(true);
    for (const keys::Sequence& sequence : keys::sequences()) {
        SCOPED_TRACE(sequence.name);
        recording::clear();
        ASSERT_EQ(xvfb::run(std::string("xdotool ") + sequence.xdotool), 0);
        const size_t lines = sequence.expected.size();
        const auto arrived = [lines] {
            const std::string text = keys::describe(recording::log());
            return size_t(std::count(text.begin(), text.end(), '\n')) >= lines;
        };
        ASSERT_TRUE(pumpUntil(arrived)) << keys::describe(recording::log());
        EXPECT_EQ(keys::describe(recording::log()), keys::describe(sequence.expected));
    }
}

// The same table the scripted window system's test runs: the two give the
// same messages and wParams for the same clicks.
TEST_F(QtBackend, ButtonSequencesGiveTheMessagesTheScriptedSystemGives)
{
    const QWidget* client = QApplication::focusWidget();
    ASSERT_NE(client, nullptr);
    const QPoint origin = client->mapTo(client->window(), QPoint(0, 0));
    for (const buttons::Sequence& sequence : buttons::sequences()) {
        SCOPED_TRACE(sequence.name);
        recording::clear();
        ASSERT_EQ(xvfb::run("xdotool" + buttons::xdotool(sequence, xid, origin.x(), origin.y())),
                  0);
        const size_t messages = sequence.expected.size();
        ASSERT_TRUE(pumpUntil([messages] { return buttons::count(recording::log()) >= messages; }))
            << buttons::describe(recording::log());
        EXPECT_EQ(buttons::describe(recording::log()), buttons::describe(sequence.expected));
    }
}

// As in Win32, a window is on screen when ShowWindow returns, so a frame
// drawn right after it is presented.
TEST_F(QtBackend, ShowWindowReturnsWithTheWindowOnScreen)
{
    EXPECT_TRUE(exposedWhenShown);
}

// The wait for the exposure ends with the exposure: its own limit, a
// single-shot timer of no object's, never fires when the window is exposed
// in time, shown anew or shown again while on screen.
TEST_F(QtBackend, ShowWindowWaitsForTheExposureAndNoLonger)
{
    class LimitTimers : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const auto* timer = qobject_cast<QTimer*>(watched);
            if (event->type() == QEvent::Timer && timer && timer->isSingleShot() &&
                !timer->parent())
                ++fired;
            return false;
        }
        int fired = 0;
    };
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(pumpUntil([] { return !recordingWindowExposed(); }));
    LimitTimers limits;
    QCoreApplication::instance()->installEventFilter(&limits);
    ShowWindow(window, SW_SHOWNORMAL);
    const bool exposedAnew = recordingWindowExposed();
    ShowWindow(window, SW_SHOWNORMAL);
    const bool stillExposed = recordingWindowExposed();
    QCoreApplication::instance()->removeEventFilter(&limits);
    EXPECT_TRUE(exposedAnew);
    EXPECT_TRUE(stillExposed);
    EXPECT_EQ(limits.fired, 0);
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

QMenuBar* menuBarWithFocus()
{
    return qobject_cast<QMenuBar*>(QApplication::focusWidget());
}

TEST_F(QtBackend, F10AndAloneAltWalkTheMenusWithArrowsAndEscapeLeaves)
{
    for (const char* key : {"F10", "alt"}) {
        SCOPED_TRACE(key);
        QWidget* program = QApplication::focusWidget();
        ASSERT_NE(program, nullptr);
        QMenuBar* menuBar = program->window()->findChild<QMenuBar*>();
        ASSERT_NE(menuBar, nullptr);
        const QRect first = menuBar->actionGeometry(menuBar->actions().first());
        const QImage unlit = menuBar->grab(first).toImage();
        ASSERT_EQ(xvfb::run(std::string("xdotool key ") + key), 0);
        // Keyboard mode: the first title highlighted, no menu open yet.
        ASSERT_TRUE(
            pumpUntil([] { return menuBarWithFocus() && menuBarWithFocus()->activeAction(); }));
        QMenuBar* bar = menuBarWithFocus();
        EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("&File"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Shown as Win32 shows it: the first title lit.
        EXPECT_NE(bar->grab(first).toImage(), unlit);
        ASSERT_EQ(xvfb::run("xdotool key Right"), 0);
        EXPECT_TRUE(pumpUntil([bar] {
            return bar->activeAction() &&
                   bar->activeAction()->text() == QStringLiteral("&Molecule");
        }));
        ASSERT_EQ(xvfb::run("xdotool key Down"), 0);
        EXPECT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        ASSERT_EQ(xvfb::run("xdotool key Escape"), 0);
        EXPECT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        ASSERT_EQ(xvfb::run("xdotool key Escape"), 0);
        EXPECT_TRUE(pumpUntil([program] { return QApplication::focusWidget() == program; }));
    }
    // Back with the program: its keys arrive as before, and no command ran.
    recording::clear();
    ASSERT_EQ(xvfb::run("xdotool key Up"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_KEYUP).empty(); }));
    EXPECT_TRUE(recording::received(WM_COMMAND).empty());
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

constexpr image::Rgb kRed = {255, 0, 0};
constexpr image::Rgb kGreen = {0, 255, 0};

// The colour the screen shows at a point of the client area; -1s when the
// window cannot be read.
image::Rgb screenColour(const std::string& xid, int x, int y)
{
    const image::Image shown = image::fromWindow(std::stoul(xid));
    return x < shown.width && y < shown.height ? shown.at(x, y) : image::Rgb{-1, -1, -1};
}

// Whether the screen comes to show `colour` there: the X server draws what a
// swap presented a little later, while the machine is busy.
bool screenComesToShow(const std::string& xid, int x, int y, image::Rgb colour)
{
    return poll::until([&] { return screenColour(xid, x, y) == colour; }, poll::kPatience,
                       std::chrono::milliseconds(50));
}

TEST_F(QtBackend, ClientAreaShowsWhatSwapBuffersPresentedAndNothingDrawnSince)
{
    std::unique_ptr<platform::GlSurface> surface = platform::window::createQtSurface(window);
    ASSERT_NE(surface, nullptr);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(surface->pixelWidth(), client.right);
    EXPECT_EQ(surface->pixelHeight(), client.bottom);
    void* context = surface->createContext(16);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(surface->makeCurrent(context));
    GLint depthBits = 0;
    GLint redBits = 0;
    GLint alphaBits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_RED_BITS, &redBits);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_EQ(depthBits, 16);
    EXPECT_EQ(redBits, 8);
    EXPECT_EQ(alphaBits, 0);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(surface->swapBuffers(context));
    const int x = int(client.right) / 2;
    const int y = int(client.bottom) / 2 + 30;  // below the menu bar
    EXPECT_TRUE(screenComesToShow(xid, x, y, kRed)) << screenColour(xid, x, y);

    // Drawn but not presented: the back buffer, which no repaint shows.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    QWidget* main = QApplication::activeWindow();
    ASSERT_NE(main, nullptr);
    main->repaint();
    ASSERT_TRUE(surface->makeCurrent(context));
    EXPECT_EQ(screenColour(xid, x, y), kRed);
    // The program's state is its own: presenting through Qt changes none of it.
    glViewport(7, 8, 90, 100);
    EXPECT_TRUE(surface->swapBuffers(context));
    EXPECT_TRUE(screenComesToShow(xid, x, y, kGreen)) << screenColour(xid, x, y);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{7, 8, 90, 100}));
    surface->doneCurrent(context);
    surface->deleteContext(context);
}

TEST_F(QtBackend, MakingAContextOverAPaintedClientAreaAsksForNoPaint)
{
    // The window has had its first paint (SetUp). In Win32 a context made
    // now invalidates nothing; the program's next frame fills the area.
    std::unique_ptr<platform::GlSurface> surface = platform::window::createQtSurface(window);
    ASSERT_NE(surface, nullptr);
    void* context = surface->createContext(16);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(surface->makeCurrent(context));
    glClear(GL_COLOR_BUFFER_BIT);
    // Presented: the client area's drawable has been exposed, and anything
    // that exposure asked for is queued by now.
    EXPECT_TRUE(surface->swapBuffers(context));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_TRUE(recording::received(WM_PAINT).empty());
    surface->doneCurrent(context);
    surface->deleteContext(context);
}

TEST_F(QtBackend, ClientContextHasTheDepthBufferThePixelFormatAsks)
{
    for (const int wanted : {16, 24}) {
        std::unique_ptr<platform::GlSurface> surface = platform::window::createQtSurface(window);
        ASSERT_NE(surface, nullptr);
        void* context = surface->createContext(wanted);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(surface->makeCurrent(context));
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits, wanted);
        surface->doneCurrent(context);
        surface->deleteContext(context);
    }
}

INT_PTR CALLBACK endingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

platform::DialogTemplate okDialog()
{
    platform::DialogTemplate t;
    t.style = DS_SETFONT | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;
    t.cx = 186;
    t.cy = 91;
    t.caption = "Probe";
    t.pointSize = 8;
    t.faceName = "MS Shell Dlg";
    platform::DialogControl ok;
    ok.classAtom = 0x0080;
    ok.id = IDOK;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.text = "OK";
    ok.x = 71;
    ok.y = 70;
    ok.cx = 50;
    ok.cy = 14;
    t.controls.push_back(ok);
    return t;
}

// Runs a modal dialog; `whenUp` runs once it is the active window.
INT_PTR runDialogWith(HWND owner, const std::function<void(QWidget*)>& whenUp)
{
    bool done = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* active = QApplication::activeWindow();
        if (!done && active && active->windowTitle() == QLatin1String("Probe")) {
            done = true;
            whenUp(active);
        }
    });
    watcher.start(5);
    alarm(30);  // a loop that never ends fails the test instead of hanging it
    const INT_PTR result =
        platform::runModalDialog(nullptr, okDialog(), {}, owner, endingDialogProc, 0);
    alarm(0);
    return result;
}

TEST_F(QtBackend, DialogKeysEndTheModalLoopAndTheOwnerGetsTheKeyboardBack)
{
    struct Case {
        const char* key;
        INT_PTR result;
    };
    for (const Case& c : {Case{"Escape", IDCANCEL}, Case{"Return", IDOK}}) {
        // xdotool runs in the background: the modal loop must keep pumping.
        const std::string command = std::string("xdotool key ") + c.key + " &";
        EXPECT_EQ(runDialogWith(window, [&](QWidget*) { xvfb::run(command); }), c.result) << c.key;
    }
    recording::clear();
    ASSERT_TRUE(pumpUntil([] {
        return QApplication::activeWindow() &&
               QApplication::activeWindow()->windowTitle() == QLatin1String("Recording");
    }));
    ASSERT_EQ(xvfb::run("xdotool key Up"), 0);
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_KEYUP).empty(); }));
    EXPECT_EQ(recording::received(WM_KEYDOWN).front().wParam, WPARAM(VK_UP));
}

TEST_F(QtBackend, ResizingTheWindowSendsSizingThenSizeAndRepaints)
{
    ASSERT_EQ(xvfb::run("xdotool windowsize --sync " + xid + " 700 650"), 0);
    ASSERT_TRUE(pumpUntil([] {
        const auto sizes = recording::received(WM_SIZE);
        return !sizes.empty() && LOWORD(sizes.back().lParam) == 700;
    }));
    EXPECT_EQ(recording::messagesAmong({WM_SIZING, WM_SIZE}).front(), UINT(WM_SIZING));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 700);
    EXPECT_EQ(recording::received(WM_SIZE).back().lParam, MAKELPARAM(client.right, client.bottom));
    EXPECT_TRUE(pumpUntil([] { return !recording::received(WM_PAINT).empty(); }));
}

QWidget* topLevelTitled(const char* title)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QLatin1String(title))
            return w;
    }
    return nullptr;
}

TEST_F(QtBackend, CloseBoxArrivesAsWmCloseAndTheDefaultDestroys)
{
    QWidget* main = topLevelTitled("Recording");
    ASSERT_NE(main, nullptr);
    main->close();
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(pumpUntil([] { return !recording::received(WM_NCDESTROY).empty(); }));
    EXPECT_EQ(recording::messagesAmong({WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    window = nullptr;
}

TEST_F(QtBackend, DialogCloseBoxIsCancel)
{
    EXPECT_EQ(runDialogWith(window, [](QWidget* dialog) { dialog->close(); }), IDCANCEL);
}

}  // namespace
