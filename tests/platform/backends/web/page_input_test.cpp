// The page's events on the message model: the messages they become, and the
// keys and buttons released when the page loses the keyboard.
#include <gtest/gtest.h>

#include "platform/backends/web/page_input.h"
#include "platform/model/mouse_buttons.h"
#include "platform/model/window_input.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/scripted_windows.h"

namespace {

using platform::web::PageEvent;
using platform::web::PageEventKind;

// Win32 names for the model's mouse flags, so that the expected wParam values below read as a
// window procedure would see them.
constexpr WPARAM MK_LBUTTON = platform::window::kMouseLeft;
constexpr WPARAM MK_RBUTTON = platform::window::kMouseRight;
constexpr WPARAM MK_SHIFT = platform::window::kMouseShift;
constexpr WPARAM MK_CONTROL = platform::window::kMouseControl;

// Feeds hand-made page events to a platform::web::PageInput and checks what the recording window
// receives. Delivering an event is half of the work: a test calls drain() before it reads the log,
// so that queued messages reach the window.
class PageInput : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the window is created, so that the window is made on the scripted
        // system.
        platform::useScriptedWindowSystem();
        recording::registerClass();
        window = recording::createWindow();
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        // Drained first and cleared second: messages left over from creating and showing the
        // window would otherwise turn up in a test's log.
        drain();
        recording::clear();
    }

    // PeekMessageA returns as soon as the queue is empty, where GetMessage would wait.
    // TranslateMessage queues the character messages for key presses, and the same loop then
    // dispatches them.
    static void drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The meaning of the lettered fields depends on the kind. For a key, a is down, b is repeat
    // and c holds the modifiers; code names the physical key and key the text it gives.
    PageEvent key(const char* code, const char* text, bool down, unsigned modifiers = 0,
                  bool repeat = false) const
    {
        PageEvent e;
        e.kind = PageEventKind::key;
        e.window = window;
        e.a = down;
        e.b = repeat;
        e.c = int(modifiers);
        e.code = code;
        e.key = text;
        return e;
    }

    // For a button, a is the button (0 left, 1 right), b is pressed, c and d are the position and
    // e holds the modifiers.
    PageEvent button(int which, bool pressed, int x, int y, unsigned modifiers = 0) const
    {
        PageEvent e;
        e.kind = PageEventKind::button;
        e.window = window;
        e.a = which;
        e.b = pressed;
        e.c = x;
        e.d = y;
        e.e = int(modifiers);
        return e;
    }

    HWND window = nullptr;
    // Qualified because the fixture has the same name. GoogleTest builds a new fixture for each
    // test, so no held key or button carries over.
    platform::web::PageInput input;
};

// The repeat produces a second WM_KEYDOWN and WM_CHAR but does not count as another held key: one
// release brings the count back to 0.
TEST_F(PageInput, KeysBecomeKeyMessagesWithTheirScanCodeAndCharacter)
{
    input.deliver(key("KeyR", "r", true));
    input.deliver(key("KeyR", "r", true, 0, true));
    input.deliver(key("KeyR", "r", false));
    drain();
    EXPECT_EQ(recording::messagesAmong({WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    const auto downs = recording::received(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, WPARAM('R'));
    // The scan code sits in bits 16 to 23 of lParam.
    EXPECT_EQ((downs[0].lParam >> 16) & 0xFF, 19);
    EXPECT_EQ(downs[0].lParam & platform::window::kKeyWasDown, 0);
    EXPECT_NE(downs[1].lParam & platform::window::kKeyWasDown, 0);
    EXPECT_EQ(recording::received(WM_CHAR).front().wParam, WPARAM('r'));
    EXPECT_EQ(input.heldKeyCount(), 0u);
}

TEST_F(PageInput, AltWithAKeyIsASystemKey)
{
    recording::keepSystemKeys(true);
    input.deliver(key("AltLeft", "Alt", true, platform::window::kModifierAlt));
    input.deliver(
        key("Slash", "?", true, platform::window::kModifierAlt | platform::window::kModifierShift));
    drain();
    // Switched back before the first ASSERT, which could leave the test early and let the setting
    // reach later tests.
    recording::keepSystemKeys(false);
    const auto chars = recording::received(WM_SYSCHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, WPARAM('?'));
    // The press of Alt itself counts as a system key too, next to the slash; of the two, the slash
    // alone gives a WM_SYSCHAR.
    EXPECT_EQ(recording::received(WM_SYSKEYDOWN).size(), 2u);
}

// The two Shift keys are held separately and told apart on release by scan code, 42 and 54. The
// releases come in the order of the presses, and the second blur finds nothing left to release.
TEST_F(PageInput, LosingTheKeyboardReleasesEveryHeldKeyOnce)
{
    input.deliver(key("ArrowLeft", "ArrowLeft", true));
    input.deliver(key("ShiftLeft", "Shift", true, platform::window::kModifierShift));
    input.deliver(key("ShiftRight", "Shift", true, platform::window::kModifierShift));
    EXPECT_EQ(input.heldKeyCount(), 3u);
    PageEvent blur;
    blur.kind = PageEventKind::blur;
    input.deliver(blur);
    input.deliver(blur);
    drain();
    const auto ups = recording::received(WM_KEYUP);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(ups[0].wParam, WPARAM(VK_LEFT));
    EXPECT_EQ((ups[1].lParam >> 16) & 0xFF, 42);
    EXPECT_EQ((ups[2].lParam >> 16) & 0xFF, 54);
    EXPECT_EQ(input.heldKeyCount(), 0u);
}

TEST_F(PageInput, ButtonsBecomeButtonMessagesWithTheButtonsHeld)
{
    struct Step {
        int which;
        bool pressed;
        unsigned modifiers;
        UINT message;
        // The buttons held after the change: a press includes its own button, and a release leaves
        // it out. Letting go of the left button with the right still down gives MK_RBUTTON alone.
        WPARAM wParam;
    };
    const Step steps[] = {
        {0, true, 0, WM_LBUTTONDOWN, MK_LBUTTON},
        {1, true, 0, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {0, false, 0, WM_LBUTTONUP, MK_RBUTTON},
        {1, false, platform::window::kModifierShift, WM_RBUTTONUP, MK_SHIFT},
        {0, true, platform::window::kModifierControl, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL},
    };
    int x = 10;
    // Each step has its own x, starting at 10, so the position checked below also ties every
    // message to its step.
    for (const Step& s : steps)
        input.deliver(button(s.which, s.pressed, x++, 20, s.modifiers));
    drain();
    const auto& log = recording::log();
    std::vector<recording::Received> buttons;
    for (const auto& r : log) {
        // The range leaves out WM_MOUSEMOVE but takes in the double-click messages, so a press
        // reported as a double click would fail the comparison.
        if (r.message >= WM_LBUTTONDOWN && r.message <= WM_MBUTTONUP)
            buttons.push_back(r);
    }
    ASSERT_EQ(buttons.size(), std::size(steps));
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i].message, steps[i].message);
        EXPECT_EQ(buttons[i].wParam, steps[i].wParam);
        EXPECT_EQ(LOWORD(buttons[i].lParam), 10 + i);
        EXPECT_EQ(HIWORD(buttons[i].lParam), 20);
    }
}

// WM_LBUTTONUP is in the filter to show that a button that was not held gets no release.
TEST_F(PageInput, LosingTheKeyboardReleasesAHeldButton)
{
    input.deliver(button(1, true, 5, 6));
    PageEvent blur;
    blur.kind = PageEventKind::blur;
    input.deliver(blur);
    drain();
    EXPECT_EQ(recording::messagesAmong({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
}

// For a size, a and b are the client area, c and d the outer size and f the WM_SIZE type. WM_SIZE
// carries the client area: 400 by 300, not 408 by 350.
TEST_F(PageInput, ANewSizeAndTheMinimisedPageAreSizeMessages)
{
    PageEvent size;
    size.kind = PageEventKind::size;
    size.window = window;
    size.a = 400;
    size.b = 300;
    size.c = 408;
    size.d = 350;
    size.e = 1;
    size.f = SIZE_RESTORED;
    input.deliver(size);
    PageEvent hidden = size;
    hidden.a = hidden.b = hidden.c = hidden.d = hidden.e = 0;
    hidden.f = SIZE_MINIMIZED;
    input.deliver(hidden);
    drain();
    const auto sizes = recording::received(WM_SIZE);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(400, 300));
    EXPECT_EQ(sizes[1].wParam, WPARAM(SIZE_MINIMIZED));
    EXPECT_EQ(sizes[1].lParam, 0);
    // Two size events but one WM_SIZING; e is 1 in the first event and 0 in the minimised one.
    EXPECT_EQ(recording::received(WM_SIZING).size(), 1u);
    // Read after the minimised event, whose outer size is 0: minimising must not overwrite the 408
    // known before.
    EXPECT_EQ(platform::window::windowFacts(window).outerWidth, 408);
}

// The command id travels in a and arrives in the low word of wParam; the close event needs nothing
// beyond its window.
TEST_F(PageInput, CommandsAndTheCloseBoxArePosted)
{
    PageEvent command;
    command.kind = PageEventKind::command;
    command.window = window;
    command.a = 105;
    input.deliver(command);
    PageEvent close;
    close.kind = PageEventKind::close;
    close.window = window;
    input.deliver(close);
    drain();
    const auto commands = recording::received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 105);
    EXPECT_EQ(recording::received(WM_CLOSE).size(), 1u);
}

}  // namespace
