// The main window's procedure and the dialog procedure, message by message,
// on a main window created as the entry function creates it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/window_proc.h"
#include "molecules/molecule_table.h"
#include "platform/model/window_input.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

// Virtual-key codes of letter keys are their capitals.
constexpr unsigned kKeyF = 'F';
constexpr unsigned kKeyR = 'R';

class WindowProc : public ScriptedApp {
protected:
    void SetUp() override
    {
        ScriptedApp::SetUp();
        LoadStringA(GetModuleHandleA(NULL), IDS_WINDOW_TITLE, windowTitle, sizeof windowTitle);
        LoadStringA(GetModuleHandleA(NULL), IDS_WINDOW_CLASS, windowClassName,
                    sizeof windowClassName);
        registerMainWindowClass(GetModuleHandleA(NULL));
        ASSERT_EQ(createMainWindow(GetModuleHandleA(NULL), SW_SHOWNORMAL), 1);
        window = mainWindow;
        paintPending();
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return MainWindowProc(window, message, wParam, lParam);
    }

    // Whether a repaint was asked for; takes it off the queue.
    bool paintPending()
    {
        MSG msg;
        bool painted = false;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PAINT) {
                painted = true;
                ValidatePaint(msg.hwnd);
            }
        }
        return painted;
    }

    static void ValidatePaint(HWND hwnd)
    {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
    }

    HWND window = nullptr;
};

TEST_F(WindowProc, ReleasingRFlipsTurningOnceHoweverLongItIsHeld)
{
    for (int i = 0; i < 5; ++i)
        send(WM_KEYDOWN, 'R');
    EXPECT_EQ(inputState.keys[kKeyR], 1);
    EXPECT_EQ(inputState.autoRotate, 0);
    send(WM_KEYUP, 'R');
    EXPECT_EQ(inputState.keys[kKeyR], 0);
    EXPECT_EQ(inputState.autoRotate, 1);
    send(WM_KEYDOWN, 'R');
    send(WM_KEYUP, 'R');
    EXPECT_EQ(inputState.autoRotate, 0);
}

TEST_F(WindowProc, EveryReleaseRestartsTheTimerAndRepaints)
{
    struct Release {
        UINT message;
        WPARAM wParam;
    };
    const Release releases[] = {
        {WM_KEYUP, 'A'}, {WM_KEYUP, VK_LEFT}, {WM_KEYUP, 'R'},
        {WM_KEYUP, 300}, {WM_LBUTTONUP, 0},   {WM_RBUTTONUP, 0},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(testing::Message() << r.message << " " << r.wParam);
        frameTimer.started = 1;
        EXPECT_EQ(send(r.message, r.wParam), 0);
        EXPECT_EQ(frameTimer.started, 0);
        EXPECT_TRUE(paintPending());
    }
}

TEST_F(WindowProc, PressesSetFlagsWithoutRestartingTheTimer)
{
    frameTimer.started = 1;
    send(WM_KEYDOWN, VK_UP);
    send(WM_LBUTTONDOWN);
    send(WM_RBUTTONDOWN);
    send(WM_KEYDOWN, 256);  // outside the key table: ignored, still repainted
    EXPECT_EQ(inputState.keys[VK_UP], 1);
    EXPECT_EQ(inputState.leftButton, 1);
    EXPECT_EQ(inputState.rightButton, 1);
    EXPECT_EQ(frameTimer.started, 1);
    EXPECT_TRUE(paintPending());
    send(WM_LBUTTONUP);
    send(WM_RBUTTONUP);
    EXPECT_EQ(inputState.leftButton, 0);
    EXPECT_EQ(inputState.rightButton, 0);
}

TEST_F(WindowProc, MoleculeCommandsSelectTheirEntryAndKeepTheView)
{
    const std::vector<std::pair<int, std::string>> commands = {
        {IDM_PHOSPHATIDYL_ETHANOLAMINE, "Phosphatidyl Ethanolamine Phospholipid"},
        {IDM_PHOSPHATIDYL_CHOLINE, "Phosphatidyl Choline Phospholipid"},
        {IDM_UREA, "Urea"},
        {IDM_WATER, "Water"},
        {IDM_HYALURONIC_ACID, "Hyaluronic Acid"},
        {IDM_SUCROSE, "Sucrose"},
        {IDM_OLEIC_ACID, "Oleic Acid"},
        {IDM_CHOLESTEROL, "Cholesterol"},
        {IDM_PALMITIC_ACID, "Palmitic Acid"},
        {IDM_LINOLEIC_ACID, "Linoleic Acid"},
        {IDM_VITAMIN_C, "Vitamin C"},
        {IDM_ALDOSTERONE, "Aldosterone"},
        {IDM_TRIGLYCERIDE, "Triglyceride"},
        {IDM_VITAMIN_E, "Vitamin E"},
    };
    viewState.yaw = 12.5;
    viewState.pitch = 300.0;
    viewState.distance = -20.0;
    for (const auto& [command, name] : commands) {
        SCOPED_TRACE(command);
        // An accelerator's command carries 1 in the high word and acts the same.
        EXPECT_EQ(send(WM_COMMAND, MAKEWPARAM(command, command % 2)), 0);
        EXPECT_EQ(viewState.currentMolecule->name, name);
        EXPECT_TRUE(paintPending());
    }
    EXPECT_EQ(viewState.yaw, 12.5);
    EXPECT_EQ(viewState.pitch, 300.0);
    EXPECT_EQ(viewState.distance, -20.0);
}

// The default procedure does nothing with a command and returns 0, so an
// unassigned one shows only as what does not happen: no repaint, no change.
TEST_F(WindowProc, UnassignedCommandsGoToTheDefaultProcedureWithoutRepaint)
{
    selectMolecule(3);
    for (int command : {146, 147, 148, 149, 151, 155, 158, 0, 103, 106, 139, 161, 163, 1000}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(send(WM_COMMAND, command), 0);
        EXPECT_FALSE(paintPending());
        EXPECT_STREQ(viewState.currentMolecule->name, "Water");
        EXPECT_TRUE(source->dialogs().empty());
    }
    RECT client;
    EXPECT_TRUE(GetClientRect(window, &client));
}

// What the procedure does not handle is the default procedure's, its result
// included: system keys open the menu or close the window, and set no flag.
TEST_F(WindowProc, OtherMessagesAndSystemKeysGetTheDefaultProceduresAnswer)
{
    EXPECT_EQ(send(WM_NCCREATE), TRUE);
    EXPECT_FALSE(paintPending());

    EXPECT_EQ(send(WM_SYSKEYDOWN, 'F', platform::window::kKeyAltDown), 0);
    EXPECT_EQ(send(WM_SYSCHAR, 'f', platform::window::kKeyAltDown), 0);
    EXPECT_EQ(source->openedMenus(), (std::vector<std::pair<HWND, int>>{{window, 0}}));
    EXPECT_EQ(send(WM_SYSKEYDOWN, VK_F10, 0), 0);
    EXPECT_EQ(
        send(WM_SYSKEYUP, VK_F10, platform::window::kKeyWasDown | platform::window::kKeyReleased),
        0);
    EXPECT_EQ(source->openedMenus().size(), 2u);
    EXPECT_EQ(inputState.keys[kKeyF], 0);
    EXPECT_EQ(inputState.keys[VK_F10], 0);
    EXPECT_FALSE(paintPending());

    EXPECT_EQ(send(WM_SYSKEYDOWN, VK_F4, platform::window::kKeyAltDown), 0);
    RECT client;
    EXPECT_FALSE(GetClientRect(window, &client));
}

TEST_F(WindowProc, MinimumTrackingSizeAloneIsSet)
{
    MINMAXINFO info;
    std::memset(&info, 0x5A, sizeof info);
    MINMAXINFO expected = info;
    expected.ptMinTrackSize = {434, 485};
    EXPECT_EQ(send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
    EXPECT_TRUE(paintPending());
}

TEST_F(WindowProc, SizeMessagesRefitTheViewport)
{
    source->resize(window, 800, 600);
    paintPending();
    EXPECT_EQ(viewport.clientRect.right, 800);
    EXPECT_EQ(viewport.clientRect.bottom, 600);
    EXPECT_EQ(viewport.x, 103);
    EXPECT_EQ(viewport.y, 0);
    EXPECT_EQ(viewport.width, 594);
    EXPECT_EQ(viewport.height, 600);

    // A client rectangle that cannot be read falls back to the start-up size.
    MainWindowProc(nullptr, WM_SIZING, 0, 0);
    EXPECT_EQ(viewport.clientRect.right, 533);
    EXPECT_EQ(viewport.clientRect.bottom, 584);
    EXPECT_EQ(viewport.x, 0);
    EXPECT_EQ(viewport.y, 23);
    EXPECT_EQ(viewport.width, 533);
    EXPECT_EQ(viewport.height, 538);
}

TEST_F(WindowProc, PaintAndEraseDoNotAskForAnotherPaint)
{
    InvalidateRect(window, nullptr, TRUE);
    EXPECT_EQ(send(WM_PAINT), 0);
    EXPECT_EQ(send(WM_ERASEBKGND), 0);
    EXPECT_FALSE(paintPending());
}

TEST_F(WindowProc, BothDialogsCloseOnOkEnterEscapeAndTheCloseBox)
{
    struct Way {
        const char* name;
        void (*act)(Source&);
        INT_PTR result;
    };
    const Way ways[] = {
        {"OK button", [](Source& s) { s.dialogButton(IDOK); }, IDOK},
        {"Enter", [](Source& s) { s.dialogKey(VK_RETURN); }, IDOK},
        {"Esc", [](Source& s) { s.dialogKey(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](Source& s) { s.dialogCloseBox(); }, IDCANCEL},
    };
    for (int dialog : {IDD_ABOUT, IDD_INSTRUCTIONS}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(testing::Message() << dialog << " " << way.name);
            way.act(*source);
            EXPECT_EQ(DialogBoxParamA(appInstance, MAKEINTRESOURCEA(dialog), window, DialogProc, 0),
                      way.result);
        }
    }
    EXPECT_EQ(source->missedSteps(), 0);
    EXPECT_EQ(source->dialogs().size(), 8u);
    EXPECT_EQ(source->dialogs().back().caption, "Instructions");
}

// Only OK and Cancel end a dialog, with their own identifier: other commands
// leave it running, and the dialog manager's own handling (the close box as
// Cancel) needs every other message left to it.
TEST_F(WindowProc, OnlyOkAndCancelEndADialog)
{
    source->dialogButton(5);
    source->dialogButton(1000);
    source->dialogButton(IDCANCEL);
    EXPECT_EQ(DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUT), window, DialogProc, 0),
              IDCANCEL);
    EXPECT_EQ(source->missedSteps(), 0);
    EXPECT_EQ(source->pendingSteps(), 0u);
    source->dialogButton(5);
    source->dialogCloseBox();
    EXPECT_EQ(DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUT), window, DialogProc, 0),
              IDCANCEL);
    EXPECT_EQ(source->missedSteps(), 0);
    // WM_INITDIALOG's TRUE asks for the default focus, which no dialog here
    // shows; it is checked as the value.
    EXPECT_EQ(DialogProc(nullptr, WM_INITDIALOG, 0, 0), TRUE);
}

}  // namespace
