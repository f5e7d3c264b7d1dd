// The Win32 message rules of the window layer, on the scripted source.
#include <gtest/gtest.h>

#include <utility>

#include "platform/gl/gl_device_context.h"
#include "platform/model/keyboard_translation.h"
#include "platform/model/window_input.h"
#include "platform/model/window_records.h"
#include "platform/system/diagnostics.h"
#include "tests/platform/model/button_sequences.h"
#include "tests/platform/model/key_sequences.h"
#include "tests/platform/model/recording_window.h"
#include "tests/support/scripted_windows.h"

namespace {

using Source = platform::ScriptedWindowSystem;

// Tests queue steps on the scripted source, pump them with drain() and then check one of two
// views. The fetched MSG list holds only what went through the queue, while the recording log
// holds what the window procedure received, sent messages such as WM_SIZE included. The log is
// shared by all tests, so SetUp and shownWindow clear it.
class MessageModel : public testing::Test {
protected:
    // Table tests call this again at the top of their loop so that each case starts with an empty
    // log and a source of its own. Take the source pointer from the member after such a call, not
    // from a copy made before it.
    void SetUp() override
    {
        source = &platform::useScriptedWindowSystem();
        recording::clear();
    }

    // Gives a window that is already shown and painted. UpdateWindow has to run before the log is
    // cleared: otherwise the first paint would still be pending and would turn up among the
    // messages a test expects.
    HWND shownWindow(const platform::MenuTemplate* menu = nullptr)
    {
        recording::registerClass(menu);
        HWND window = recording::createWindow();
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        recording::clear();
        return window;
    }

    // Fetches without blocking and dispatches until the queue is empty.
    std::vector<MSG> drain()
    {
        std::vector<MSG> fetched;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            fetched.push_back(msg);
            // The quit message is kept in the result so that a caller can see it, but it belongs
            // to no window, so it is not translated or dispatched.
            if (msg.message == WM_QUIT)
                break;
            // A character posted here is fetched by a later pass of the loop, so it appears in the
            // result as an entry of its own, after its key.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return fetched;
    }

    // Reduces fetched messages to their numbers, in fetch order, so that a test can compare a
    // whole sequence at once. Messages sent straight to the procedure are not in it; look for
    // those in the recording log.
    static std::vector<UINT> messagesOf(const std::vector<MSG>& fetched)
    {
        std::vector<UINT> result;
        for (const MSG& m : fetched)
            result.push_back(m.message);
        return result;
    }

    Source* source = nullptr;
};

// Creation runs entirely inside CreateWindowExA, so the order is read from the log without
// pumping. The size limits come before WM_NCCREATE, which means a procedure gets a message before
// it has had a chance to set up any state.
TEST_F(MessageModel, CreationSendsMinMaxInfoFirstThenCreateThenSize)
{
    recording::registerClass();
    HWND window = recording::createWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(recording::messagesAmong({WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE}),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE}));
    EXPECT_EQ(recording::log().front().message, UINT(WM_GETMINMAXINFO));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // WM_SIZE carries the client width in the low word and the height in the high word, and must
    // agree with what GetClientRect answers.
    const LPARAM size = recording::received(WM_SIZE).front().lParam;
    EXPECT_EQ(LOWORD(size), client.right);
    EXPECT_EQ(HIWORD(size), client.bottom);
    // The outer size is 533 by 584. A border comes off each side and the caption off the height;
    // no menu bar is subtracted here, unlike in the next test.
    EXPECT_EQ(client.right, 533 - 2 * Source::kBorder);
    EXPECT_EQ(client.bottom, 584 - Source::kCaption - 2 * Source::kBorder);
}

// The requested 200 by 200 lies below the 434 by 485 that the procedure answers to
// WM_GETMINMAXINFO, so the window is created at the minimum. That minimum is an outer size: frame,
// caption and menu bar still come off it to give the client area.
TEST_F(MessageModel, MinimumTrackingSizeFromTheProcedureBoundsTheOuterSize)
{
    const platform::MenuTemplate menu = recording::sampleMenu();
    recording::registerClass(&menu, POINT{434, 485});
    HWND window = recording::createWindow(200, 200);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 434 - 2 * Source::kBorder);
    EXPECT_EQ(client.bottom, 485 - Source::kCaption - 2 * Source::kBorder - Source::kMenuBar);
}

// No class is registered in this test, so it also relies on SetUp leaving none behind from an
// earlier test in the same process.
TEST_F(MessageModel, UnknownClassOrRefusedCreationGivesNoWindow)
{
    EXPECT_EQ(recording::createWindow(), nullptr);
}

TEST_F(MessageModel, AWindowOfNoClassSaysWhyThereIsNone)
{
    recording::registerClass();
    // Clears any older failure text, so the text compared below must come from this creation.
    platform::clearFailure();
    EXPECT_EQ(CreateWindowExA(0, "NO SUCH CLASS", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                              CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(platform::lastFailure(), "CreateWindowExA: no window class \"NO SUCH CLASS\"");
    // MAKEINTRESOURCEA puts a number where the class name's pointer would be, so the layer has to
    // recognise an atom before it reads the argument as a string. The message gives the atom in
    // decimal: 0xC0FF is 49407.
    EXPECT_EQ(CreateWindowExA(0, MAKEINTRESOURCEA(0xC0FF), "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              0, CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(platform::lastFailure(), "CreateWindowExA: no window class with atom 49407");
}

// ShowWindow only leaves the window needing a paint. UpdateWindow sends WM_PAINT straight to the
// procedure, and the empty queue afterwards shows that the same paint is not delivered a second
// time.
TEST_F(MessageModel, UpdateWindowSendsTheFirstPaintAndLeavesNoneQueued)
{
    recording::registerClass();
    HWND window = recording::createWindow();
    recording::clear();
    ShowWindow(window, SW_SHOWNORMAL);
    EXPECT_TRUE(recording::received(WM_PAINT).empty());
    UpdateWindow(window);
    EXPECT_EQ(recording::received(WM_PAINT).size(), 1u);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageModel, InvalidationsMergeIntoOnePaintAfterEveryOtherMessage)
{
    HWND window = shownWindow();
    RECT a{10, 10, 20, 20};
    RECT b{100, 5, 150, 30};
    InvalidateRect(window, &a, FALSE);
    PostMessageA(window, WM_USER + 1, 0, 0);
    InvalidateRect(window, &b, FALSE);
    PostMessageA(window, WM_USER + 2, 0, 0);
    // This press is a step of the script and not yet a queued message, but it still has to be
    // fetched ahead of the pending paint.
    source->buttonDown(window, Source::Button::left);
    InvalidateRect(window, &a, FALSE);

    EXPECT_EQ(messagesOf(drain()),
              (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_LBUTTONDOWN, WM_PAINT}));
    // The paint rectangle is the bounding box of all the invalidations: left is the lesser of 10
    // and 100, top the lesser of 10 and 5, right the greater of 20 and 150, bottom the greater of
    // 20 and 30. Repeating rectangle a changes nothing.
    const RECT painted = recording::lastPaint().rcPaint;
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 5);
    EXPECT_EQ(painted.right, 150);
    EXPECT_EQ(painted.bottom, 30);
}

// Script steps are not all turned into messages at once. After the exposure the queue holds
// nothing but the paint, so it is delivered before the key release that is still waiting in the
// script.
TEST_F(MessageModel, PaintFallsBetweenScriptedStepsOnlyWhenTheQueueRunsEmpty)
{
    HWND window = shownWindow();
    source->keyDown(window, VK_LEFT);
    source->expose(window);
    source->keyUp(window, VK_LEFT);
    EXPECT_EQ(messagesOf(drain()), (std::vector<UINT>{WM_KEYDOWN, WM_PAINT, WM_KEYUP}));
    // With the exposure queued after both keys, the paint waits for them.
    source->keyDown(window, VK_LEFT);
    source->keyUp(window, VK_LEFT);
    source->expose(window);
    source->idle();
    MSG msg;
    // PM_NOREMOVE looks without taking, so three peeks in a row must show the same key press, and
    // the drain that follows must still find it first.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(messagesOf(drain()), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_PAINT}));
}

TEST_F(MessageModel, EraseIsSentOnlyWhenAnInvalidationAskedForIt)
{
    struct Case {
        std::vector<BOOL> erases;
        size_t erasesSent;
    };
    // An erase request survives until the paint: a later invalidation with FALSE does not cancel
    // it, so FALSE, TRUE, FALSE still erases once. Two requests also erase only once, because they
    // merge into one paint.
    const Case cases[] = {{{FALSE}, 0}, {{TRUE}, 1}, {{FALSE, TRUE, FALSE}, 1}, {{TRUE, TRUE}, 1}};
    for (const Case& c : cases) {
        SetUp();
        HWND window = shownWindow();
        for (BOOL erase : c.erases)
            InvalidateRect(window, nullptr, erase);
        drain();
        EXPECT_EQ(recording::received(WM_PAINT).size(), 1u);
        EXPECT_EQ(recording::received(WM_ERASEBKGND).size(), c.erasesSent);
        // DefWindowProcA erased, so nothing is left for the caller to erase.
        EXPECT_FALSE(recording::lastPaint().fErase);
    }
}

// PostQuitMessage does not overtake what is already queued, so WM_USER comes out first.
// GetMessageA then returns zero for WM_QUIT, which ends a normal message loop, and wParam carries
// the exit code 7.
TEST_F(MessageModel, QuitEndsGetMessageAfterThePostedMessages)
{
    HWND window = shownWindow();
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(7));
}

// The idle steps produce no message, so GetMessageA has to go on asking the source until the
// button press arrives. It may not return early or treat an idle step as the end of the script.
TEST_F(MessageModel, GetMessageWaitsOnTheSourceUntilSomethingArrives)
{
    HWND window = shownWindow();
    source->idle();
    source->idle();
    source->buttonDown(window, Source::Button::right, 3, 4);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_RBUTTONDOWN));
    EXPECT_EQ(msg.lParam, MAKELPARAM(3, 4));
    EXPECT_EQ(source->pendingSteps(), 0u);
    // A peek at an empty queue with no steps left just reports that there is nothing. Only a
    // blocking wait turns an exhausted script into a quit, as the next test shows.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// With no steps left a wait could never be satisfied, so the source ends it with WM_QUIT and the
// test cannot hang. ranDry() tells this quit from one the program posted itself.
TEST_F(MessageModel, AnExhaustedScriptEndsAWaitWithQuit)
{
    shownWindow();
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_TRUE(source->ranDry());
}

TEST_F(MessageModel, AutoRepeatGivesRepeatedKeyDownsAndOneKeyUp)
{
    HWND window = shownWindow();
    // The third argument counts repeats after the first press, so 2 gives three WM_KEYDOWN
    // messages. Only the first has the previous-state bit clear.
    source->keyDown(window, VK_LEFT, 2);
    source->keyUp(window, VK_LEFT);
    drain();
    const auto downs = recording::received(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].lParam & platform::window::kKeyWasDown, 0);
    EXPECT_NE(downs[1].lParam & platform::window::kKeyWasDown, 0);
    EXPECT_NE(downs[2].lParam & platform::window::kKeyWasDown, 0);
    EXPECT_EQ(recording::received(WM_KEYUP).size(), 1u);
}

TEST_F(MessageModel, AutoRepeatsNotYetFetchedMergeIntoOneKeyDownWithTheirCount)
{
    using platform::window::kKeyRepeatCount;
    using platform::window::kKeyWasDown;
    HWND window = shownWindow();
    source->keyDown(window, VK_LEFT);
    // A burst stands for repeats that piled up before the program fetched any. The last argument
    // asks for a release after them, which is why only this burst yields a WM_KEYUP.
    source->repeatBurst(window, VK_LEFT, 7, true);
    source->repeatBurst(window, VK_RIGHT, 2, false);
    // The same key as the first burst, but the other key's repeats lie between them, so these
    // three form a message of their own and are not added to the seven.
    source->repeatBurst(window, VK_LEFT, 3, false);
    const std::vector<MSG> fetched = drain();
    ASSERT_EQ(messagesOf(fetched),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYDOWN}));
    // The first press stays on its own: it is not a repeat.
    EXPECT_EQ(fetched[0].lParam & kKeyRepeatCount, 1);
    EXPECT_EQ(fetched[0].lParam & kKeyWasDown, 0);
    // Seven repeats are one message, and the release comes right after it.
    EXPECT_EQ(fetched[1].wParam, WPARAM(VK_LEFT));
    EXPECT_EQ(fetched[1].lParam & kKeyRepeatCount, 7);
    EXPECT_NE(fetched[1].lParam & kKeyWasDown, 0);
    EXPECT_EQ(fetched[2].wParam, WPARAM(VK_LEFT));
    // Another key's repeats do not join them.
    EXPECT_EQ(fetched[3].wParam, WPARAM(VK_RIGHT));
    EXPECT_EQ(fetched[3].lParam & kKeyRepeatCount, 2);
    EXPECT_EQ(fetched[4].wParam, WPARAM(VK_LEFT));
    EXPECT_EQ(fetched[4].lParam & kKeyRepeatCount, 3);
}

// The count fills the low 16 bits of lParam, so 70000 repeats must stop at 65535. Letting it wrap
// would give 4464, and letting it carry would spill into the scan code bits.
TEST_F(MessageModel, ARepeatCountStopsAtItsSixteenBits)
{
    HWND window = shownWindow();
    source->repeatBurst(window, VK_UP, 70000, false);
    const std::vector<MSG> fetched = drain();
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].lParam & platform::window::kKeyRepeatCount, 0xFFFF);
}

// The character is posted while 'A' is being dispatched, before the mouse press that the script
// holds next, so the text stays next to its key. VK_LEFT is scripted without a character and gives
// no WM_CHAR.
TEST_F(MessageModel, TranslateMessagePostsTheCharacterRightAfterItsKey)
{
    HWND window = shownWindow();
    source->keyDown(window, 'A', 0, 'a');
    source->buttonDown(window, Source::Button::left);
    source->keyDown(window, VK_LEFT);
    const std::vector<MSG> fetched = drain();
    EXPECT_EQ(messagesOf(fetched),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_KEYDOWN}));
    EXPECT_EQ(fetched[1].wParam, WPARAM('a'));
}

// Neither entry has FVIRTKEY, so 63 and 47 are the characters '?' and '/', each with Alt and both
// giving command 104. The table is returned by value; callers pass the address of their own copy,
// which has to live through the call.
HACCEL__ programAccelerators()
{
    HACCEL__ table;
    table.entries.push_back(ACCEL{FALT, 63, 104});
    table.entries.push_back(ACCEL{FALT, 47, 104});
    return table;
}

// Follows one Alt keystroke through a message loop. The key message matches nothing and is
// translated, which posts WM_SYSCHAR, and only that second message can match a character entry.
TEST_F(MessageModel, AltCharacterMatchesTheAcceleratorOnlyThroughTranslateAccelerator)
{
    HWND window = shownWindow();
    HACCEL__ table = programAccelerators();
    source->keyDown(window, VK_OEM_2, 0, '?', Source::kAlt);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    ASSERT_EQ(msg.message, UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(TranslateAcceleratorA(msg.hwnd, &table, &msg), 0);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    ASSERT_EQ(msg.message, UINT(WM_SYSCHAR));
    EXPECT_EQ(msg.wParam, WPARAM(63));
    EXPECT_TRUE(recording::received(WM_COMMAND).empty());

    // Dispatched as it is, the character is only refused.
    MSG copy = msg;
    // A copy is dispatched so that msg can still be offered to the accelerator table below.
    DispatchMessageA(&copy);
    EXPECT_TRUE(recording::received(WM_COMMAND).empty());
    // The window has no menu whose mnemonic could take the character, so the refusal is heard as
    // one beep.
    EXPECT_EQ(source->beeps(), 1);

    EXPECT_NE(TranslateAcceleratorA(msg.hwnd, &table, &msg), 0);
    // The command is already in the log with no further fetch, because TranslateAcceleratorA sends
    // it instead of posting it. The 1 in the high word of wParam says that it came from an
    // accelerator; a menu would give 0.
    const auto commands = recording::received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(104, 1));
}

TEST_F(MessageModel, CharacterEntriesNeedTheirCharacterAndAlt)
{
    HWND window = shownWindow();
    HACCEL__ table = programAccelerators();
    struct Case {
        UINT message;
        WPARAM character;
        bool alt;
        bool matches;
    };
    // Without Alt even the right character fails, and an Alt character outside the table fails
    // too. The last row is a key message: its wParam is a virtual-key code, which may not be
    // compared with a character entry.
    const Case cases[] = {
        {WM_SYSCHAR, '?', true, true},  {WM_SYSCHAR, '/', true, true},
        {WM_CHAR, '?', false, false},   {WM_CHAR, '/', false, false},
        {WM_SYSCHAR, 'a', true, false}, {WM_SYSKEYDOWN, VK_OEM_2, true, false},
    };
    for (const Case& c : cases) {
        // The message is built by hand and never queued. Its lParam has a repeat count of 1 and,
        // where the case asks for it, the bit that says Alt is held.
        MSG msg{window, c.message, c.character, 1 | (c.alt ? platform::window::kKeyAltDown : 0),
                0,      {0, 0}};
        EXPECT_EQ(TranslateAcceleratorA(window, &table, &msg) != 0, c.matches)
            << "character " << c.character << " message " << c.message;
    }
}

TEST_F(MessageModel, DefaultProcedureClosesDestroysAndIgnoresUnknownCommands)
{
    HWND window = shownWindow();
    EXPECT_EQ(DefWindowProcA(window, WM_COMMAND, MAKEWPARAM(146, 0), 0), 0);
    EXPECT_TRUE(recording::received(WM_DESTROY).empty());
    // The close box only asks: WM_CLOSE reaches the default procedure, which destroys the window,
    // and that in turn sends WM_DESTROY and then WM_NCDESTROY. An unknown command, by contrast,
    // returns 0 and leaves the window alone.
    source->closeBox(window);
    drain();
    EXPECT_EQ(recording::messagesAmong({WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    RECT client;
    // The handle of a destroyed window has to be recognised as dead, so the call fails instead of
    // giving the last known size.
    EXPECT_FALSE(GetClientRect(window, &client));
}

TEST_F(MessageModel, AltWithAMenuMnemonicOpensThatMenu)
{
    const platform::MenuTemplate menu = recording::sampleMenu();
    HWND window = shownWindow(&menu);
    source->keyDown(window, 'H', 0, 'h', Source::kAlt);
    source->keyDown(window, 'M', 0, 'm', Source::kAlt);
    drain();
    // Each record pairs the window with the position of the menu that opened: H opens the one at 2
    // and M the one at 1. As both characters found a menu, there is no beep.
    EXPECT_EQ(source->openedMenus(), (std::vector<std::pair<HWND, int>>{{window, 2}, {window, 1}}));
    EXPECT_EQ(source->beeps(), 0);
}

TEST_F(MessageModel, F10AndAloneAltPutTheMenuBarInKeyboardMode)
{
    const platform::MenuTemplate menu = recording::sampleMenu();
    HWND window = shownWindow(&menu);
    // F10 is a system key with no Alt held: Alt is not taken as down.
    source->keyDown(window, VK_F10, 0, 0);
    EXPECT_EQ(messagesOf(drain()), (std::vector<UINT>{WM_SYSKEYDOWN}));
    EXPECT_FALSE(platform::window::keyHeld(VK_MENU));
    source->keyUp(window, VK_F10);
    drain();
    EXPECT_FALSE(platform::window::keyHeld(VK_MENU));
    // A position of -1 means that the bar took the keyboard with no menu opened.
    EXPECT_EQ(source->openedMenus(), (std::vector<std::pair<HWND, int>>{{window, -1}}));

    source->keyDown(window, VK_MENU, 2, 0, Source::kAlt);  // held, auto-repeating
    source->keyUp(window, VK_MENU);
    drain();
    // Auto-repeats of Alt itself do not count as another key, so holding Alt and letting it go
    // still enters the menu bar.
    EXPECT_EQ(source->openedMenus().size(), 2u);

    // Alt with another key, or with a click, is not Alt alone.
    source->keyDown(window, VK_MENU, 0, 0, Source::kAlt);
    source->keyDown(window, VK_SHIFT, 0, 0, Source::kAlt);
    source->keyUp(window, VK_SHIFT, Source::kAlt);
    source->keyUp(window, VK_MENU);
    source->keyDown(window, VK_MENU, 0, 0, Source::kAlt);
    source->buttonDown(window, Source::Button::left);
    source->keyUp(window, VK_MENU);
    drain();
    // Shift spoils the first Alt press and the mouse click the second, so the count stays at the
    // two entries from before.
    EXPECT_EQ(source->openedMenus().size(), 2u);
    EXPECT_EQ(source->beeps(), 0);
}

// The values Win32 gives, scan codes of a US keyboard included.
TEST_F(MessageModel, KeyReportsBecomeWin32sMessagesAndBits)
{
    using platform::window::KeyAction;
    using platform::window::keyMessageFor;
    using platform::window::KeyReport;
    constexpr unsigned alt = platform::window::kModifierAlt;
    constexpr unsigned control = platform::window::kModifierControl;
    // lParam packs the repeat count in bits 0-15, the scan code in 16-23, extended in 24, Alt in
    // 29, previous state in 30 and transition in 31. So 0xE0320001 is one release of scan code
    // 0x32 with the three top bits set.
    struct Case {
        KeyReport key;
        bool wasDown;
        UINT message;
        LPARAM lParam;
    };
    // F10 is a system key even without Alt, so its bit 29 stays clear. Alt's own press sets that
    // bit even if the modifiers do not yet include it, and its release clears it even if they
    // still do. Bit 30 is set by either a repeat report or a key already known to be down. Scan
    // code 0x113 keeps only its low eight bits, 0x13, and does not make R extended.
    const Case cases[] = {
        {{VK_F10, 0x44, KeyAction::press, 0, 0}, false, WM_SYSKEYDOWN, 0x00440001},
        {{VK_F10, 0x44, KeyAction::release, 0, 0}, true, WM_SYSKEYUP, 0xC0440001},
        {{VK_MENU, 0x38, KeyAction::press, alt, 0}, false, WM_SYSKEYDOWN, 0x20380001},
        {{VK_MENU, 0x38, KeyAction::press, 0, 0}, false, WM_SYSKEYDOWN, 0x20380001},
        {{VK_MENU, 0x38, KeyAction::repeat, alt, 0}, true, WM_SYSKEYDOWN, 0x60380001},
        {{VK_MENU, 0x38, KeyAction::release, alt, 0}, true, WM_SYSKEYUP, 0xC0380001},
        {{'M', 0x32, KeyAction::press, alt, 'm'}, false, WM_SYSKEYDOWN, 0x20320001},
        {{'M', 0x32, KeyAction::release, alt, 0}, true, WM_SYSKEYUP, 0xE0320001},
        {{'M', 0x32, KeyAction::release, 0, 0}, true, WM_KEYUP, 0xC0320001},
        {{'M', 0x32, KeyAction::press, control, 0}, false, WM_KEYDOWN, 0x00320001},
        {{VK_LEFT, 0x4B, KeyAction::press, 0, 0}, false, WM_KEYDOWN, 0x014B0001},
        {{VK_LEFT, 0x4B, KeyAction::press, 0, 0}, true, WM_KEYDOWN, 0x414B0001},
        {{VK_LEFT, 0x4B, KeyAction::repeat, 0, 0}, false, WM_KEYDOWN, 0x414B0001},
        {{VK_LEFT, 0x4B, KeyAction::release, 0, 0}, true, WM_KEYUP, 0xC14B0001},
        {{VK_DELETE, 0x53, KeyAction::press, 0, 0}, false, WM_KEYDOWN, 0x01530001},
        {{VK_RETURN, 0x1C, KeyAction::press, 0, '\r'}, false, WM_KEYDOWN, 0x001C0001},
        {{'R', 0x113, KeyAction::press, 0, 'r'}, false, WM_KEYDOWN, 0x00130001},
        {{0x1234, 0, KeyAction::press, 0, 0}, false, WM_KEYDOWN, 0x00000001},
    };
    for (const Case& c : cases) {
        const platform::window::KeyMessage m = keyMessageFor(c.key, c.wasDown);
        EXPECT_EQ(m.message, c.message) << std::hex << c.key.virtualKey << " " << c.lParam;
        EXPECT_EQ(m.lParam, c.lParam) << std::hex << c.key.virtualKey << " " << m.lParam;
    }
}

// The keys of the block between the letters and the keypad, and the arrows,
// have the extended bit (24); their keypad twins and the rest do not.
TEST_F(MessageModel, TheEditingKeysAndTheArrowsAreExtended)
{
    using platform::window::KeyAction;
    using platform::window::keyMessageFor;
    // Win32's codes of keys the program does not name.
    constexpr UINT kNumpad0 = 0x60, kNumpad8 = 0x68, kClear = 0x0C;
    struct Case {
        UINT virtualKey;
        unsigned scanCode;
        bool extended;
    };
    // Several keys share a scan code with a keypad twin: Insert and keypad 0 are both 0x52, Up and
    // keypad 8 both 0x48. The extended bit is then all that separates them within lParam, so it
    // has to be derived from the virtual key.
    const Case cases[] = {
        {VK_INSERT, 0x52, true}, {VK_DELETE, 0x53, true},  {VK_HOME, 0x47, true},
        {VK_END, 0x4F, true},    {VK_PRIOR, 0x49, true},   {VK_NEXT, 0x51, true},
        {VK_LEFT, 0x4B, true},   {VK_UP, 0x48, true},      {VK_RIGHT, 0x4D, true},
        {VK_DOWN, 0x50, true},   {kNumpad0, 0x52, false},  {kNumpad8, 0x48, false},
        {kClear, 0x4C, false},   {VK_RETURN, 0x1C, false}, {VK_ESCAPE, 0x01, false},
        {VK_SPACE, 0x39, false}, {'R', 0x13, false},       {VK_F10, 0x44, false},
    };
    for (const Case& c : cases) {
        const LPARAM lParam =
            keyMessageFor({c.virtualKey, c.scanCode, KeyAction::press, 0, 0}, false).lParam;
        EXPECT_EQ((lParam >> 24) & 1, c.extended ? 1 : 0) << std::hex << c.virtualKey;
        // Setting the extended bit must not disturb the scan code just below it: for VK_LEFT,
        // 0x014B0001 still gives 0x4B here.
        EXPECT_EQ((lParam >> 16) & 0xff, LPARAM(c.scanCode)) << std::hex << c.virtualKey;
    }
}

TEST_F(MessageModel, TheKeyStateSaysWhetherAPressIsARepeat)
{
    using platform::window::kKeyWasDown;
    HWND window = shownWindow();
    // A second press with no release in between, as a window system that
    // does not mark repeats sends it; another key's release changes nothing.
    source->keyDown(window, VK_UP);
    source->keyDown(window, VK_DOWN);
    source->keyUp(window, VK_DOWN);
    source->keyDown(window, VK_UP);
    source->keyUp(window, VK_UP);
    source->keyDown(window, VK_UP);
    drain();
    const auto downs = recording::received(WM_KEYDOWN);
    // The four presses are Up, Down, Up, Up. The third follows an Up that was not released and so
    // counts as a repeat; the fourth follows a release and is a fresh press.
    ASSERT_EQ(downs.size(), 4u);
    EXPECT_EQ(downs[0].lParam & kKeyWasDown, 0);
    EXPECT_EQ(downs[1].lParam & kKeyWasDown, 0);
    EXPECT_NE(downs[2].lParam & kKeyWasDown, 0);
    EXPECT_EQ(downs[3].lParam & kKeyWasDown, 0);
}

// The same table the Qt backend's test types with a real keyboard.
TEST_F(MessageModel, KeySequencesGiveTheMessagesTheQtBackendGives)
{
    // A script only queues its steps and drain() delivers them. Both sides are compared as text,
    // which leaves out the scan codes and makes a mismatch readable.
    for (const keys::Sequence& sequence : keys::sequences()) {
        SCOPED_TRACE(sequence.name);
        SetUp();
        HWND window = shownWindow();
        sequence.script(*source, window);
        drain();
        EXPECT_EQ(keys::describe(recording::log()), keys::describe(sequence.expected));
    }
}

// The same table the Qt backend's test clicks with a real pointer.
TEST_F(MessageModel, ButtonSequencesGiveTheMessagesTheQtBackendGives)
{
    for (const buttons::Sequence& sequence : buttons::sequences()) {
        SCOPED_TRACE(sequence.name);
        SetUp();
        HWND window = shownWindow();
        // A button row is replayed by one shared function, whereas each key row brings its own
        // script function.
        buttons::script(sequence, *source, window);
        drain();
        EXPECT_EQ(buttons::describe(recording::log()), buttons::describe(sequence.expected));
    }
}

TEST_F(MessageModel, DraggingTheFrameSendsSizingThenSize)
{
    HWND window = shownWindow();
    source->resize(window, 800, 600);
    drain();
    EXPECT_EQ(recording::messagesAmong({WM_SIZING, WM_SIZE}),
              (std::vector<UINT>{WM_SIZING, WM_SIZE}));
    // The scripted size is that of the client area, not the outer frame, so WM_SIZE and
    // GetClientRect both give 800 by 600 with nothing taken off.
    EXPECT_EQ(recording::received(WM_SIZE).back().lParam, MAKELPARAM(800, 600));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

TEST_F(MessageModel, AnInitialOrUnchangedClientSizeSendsNothing)
{
    using namespace platform::window;
    HWND window = shownWindow();
    // Records the size without telling the procedure, so the report of the same 300 by 200 that
    // follows finds no change and sends nothing either.
    inputInitialClientSize(window, 300, 200);
    inputClientSize(window, 300, 200, SIZE_RESTORED, true);
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(recording::log().empty());
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);

    // The numbers are the same, but the window is now maximized, and that alone has to produce a
    // WM_SIZE. No WM_SIZING goes with it.
    inputClientSize(window, 300, 200, SIZE_MAXIMIZED, false);
    drain();
    EXPECT_EQ(recording::messagesAmong({WM_SIZING, WM_SIZE}), (std::vector<UINT>{WM_SIZE}));
}

TEST_F(MessageModel, ADisabledWindowTakesNoReportAndADestroyedOneNone)
{
    using namespace platform::window;
    HWND window = shownWindow();
    // The flag is set directly on the window, which keeps WM_ENABLE out of the log that is checked
    // for emptiness below.
    window->enabled = false;
    EXPECT_FALSE(inputCloseRequest(window));
    EXPECT_FALSE(inputCommand(window, 104));
    // The results of the key and button reports are not looked at here; that they were refused
    // shows in the empty drain.
    inputKey(window, KeyReport{VK_UP, 0, KeyAction::press, 0, 0});
    inputButton(window, ButtonReport{MouseButton::left, true, 5, 5, 0});
    EXPECT_TRUE(drain().empty());

    window->enabled = true;
    EXPECT_TRUE(inputCommand(window, 104));
    EXPECT_TRUE(inputCloseRequest(window));
    // Both accepted reports are queued, not sent, so they come out in the order given. Dispatching
    // WM_CLOSE then destroys the window, which the rest of the test needs.
    EXPECT_EQ(messagesOf(drain()), (std::vector<UINT>{WM_COMMAND, WM_CLOSE}));
    ASSERT_FALSE(recording::received(WM_DESTROY).empty());

    recording::clear();
    // From here on the handle names a destroyed window, as when a late report arrives from the
    // window system. Each of these calls has to notice that, and neither the queue nor the log may
    // gain anything.
    EXPECT_FALSE(inputCommand(window, 104));
    EXPECT_FALSE(inputCloseRequest(window));
    inputOuterSize(window, 700, 500);
    inputClientSize(window, 684, 457, SIZE_RESTORED, true);
    inputExposure(window);
    inputCharacter(window, 'r');
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(recording::log().empty());
}

// WM_SIZE is sent from within ShowWindow, so it is in the log with no pumping. Its lParam of 0 is
// a client area of 0 by 0, and with nothing visible UpdateWindow sends no paint.
TEST_F(MessageModel, ShowingMinimizedSendsAnEmptySizeBeforeReturning)
{
    recording::registerClass();
    HWND window = recording::createWindow();
    recording::clear();
    ShowWindow(window, SW_SHOWMINIMIZED);
    const auto sizes = recording::received(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, WPARAM(SIZE_MINIMIZED));
    EXPECT_EQ(sizes[0].lParam, 0);
    UpdateWindow(window);
    EXPECT_TRUE(recording::received(WM_PAINT).empty());
}

TEST_F(MessageModel, MessagesToADestroyedWindowAreDropped)
{
    HWND window = shownWindow();
    PostMessageA(window, WM_USER, 0, 0);
    source->keyDown(window, VK_UP);
    // One message is already queued and one key press still waits in the script. Destroying the
    // window has to drop the first, and the second must not surface when the peek reaches it.
    DestroyWindow(window);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);
}

// Without useOffscreenSurfaces() the scripted source offers nothing to draw on, so GetDC returns
// null and the reason has to be readable as the last failure.
TEST_F(MessageModel, AWindowWithNoDrawableHasNoDeviceContext)
{
    HWND window = shownWindow();
    platform::clearFailure();
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_EQ(platform::lastFailure(), "GetDC: the window system has no drawable for the window");
}

// The screen's device context draws nothing; it tells the dots per inch the
// window system's scale gives, for the screen and for a window alike.
TEST_F(MessageModel, TheScreensDeviceContextTellsTheDotsPerInchOfTheScale)
{
    HWND window = shownWindow();
    source->useOffscreenSurfaces();
    // The dots per inch are 96 times the scale, so 1.25 gives 120. The same window lives through
    // all four scales, so its value may not be fixed at creation.
    for (const auto& [scale, dpi] : {std::pair{1.0, 96}, {1.25, 120}, {1.5, 144}, {2.0, 192}}) {
        source->setDisplayScale(scale);
        HDC screen = GetDC(nullptr);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi) << scale;
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), dpi) << scale;
        const PIXELFORMATDESCRIPTOR asked = {sizeof(PIXELFORMATDESCRIPTOR), 1,
                                             PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER};
        // The screen's context has no surface for OpenGL, so even a plain request finds no format;
        // 0 is ChoosePixelFormat's failure value.
        EXPECT_EQ(ChoosePixelFormat(screen, &asked), 0);
        EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
        HDC dc = GetDC(window);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi) << scale;
        ReleaseDC(window, dc);
    }
}

TEST_F(MessageModel, AnOffscreenDrawableOfTheClientSizeAndBeginPaintHandsItsContextBack)
{
    HWND window = shownWindow();
    source->useOffscreenSurfaces();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr) << "no offscreen OpenGL (EGL surfaceless pbuffer)";
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(dc->surface->pixelWidth(), client.right);
    EXPECT_EQ(dc->surface->pixelHeight(), client.bottom);
    InvalidateRect(window, nullptr, FALSE);
    PAINTSTRUCT paint;
    // The context is already held, so BeginPaint must hand back that same one and not make a
    // second for the window.
    EXPECT_EQ(BeginPaint(window, &paint), dc);
    EndPaint(window, &paint);
    // EndPaint must leave a context that GetDC gave out alone, so releasing it here still
    // succeeds.
    EXPECT_EQ(ReleaseDC(window, dc), 1);
}

// A program that forgot to install one must not run on with none.
TEST(WindowSystem, UsingTheWindowLayerWithNoneInstalledEndsTheProcess)
{
    // The threadsafe style runs the death test in a freshly started copy of the test program. The
    // null window system is installed in that child only, so the other tests keep theirs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::window::installWindowSystem(nullptr);
            MessageBoxA(nullptr, "text", "caption", MB_OK);
        },
        "used before a window system was installed");
}

}  // namespace
