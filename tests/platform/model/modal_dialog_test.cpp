// The modal dialog loop and message boxes, on the scripted source.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/model/window_layer.h"
#include "recording_window.h"
#include "tests/support/scripted_windows.h"

namespace {

using Source = platform::ScriptedWindowSystem;

// A dialog procedure is a plain function with no object behind it, so what it sees goes into these
// globals. SetUp resets them, or one case's messages would count in the next.
std::vector<UINT> dialogMessages;
LPARAM initParamSeen = 0;

// What the program's dialog procedure does.
INT_PTR CALLBACK endingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the switch, so messages that the procedure leaves to the default handling
    // are in the list too.
    dialogMessages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        initParamSeen = lParam;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The second argument becomes the result of the modal run. Any other command returns
            // FALSE and leaves the dialog open, which the test of the default button depends on.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

platform::DialogControl control(WORD classAtom, int id, DWORD style, const char* text)
{
    platform::DialogControl c;
    c.classAtom = classAtom;
    // Only two classes are told apart: atom 0x0080 is a button and every other atom is named a
    // static control.
    c.className = classAtom == 0x0080 ? "BUTTON" : "STATIC";
    c.id = id;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.text = text;
    return c;
}

// Shaped like the About box: an icon, a text and the default OK button.
platform::DialogTemplate aboutLike(int defaultId = IDOK)
{
    platform::DialogTemplate t;
    t.style = DS_SETFONT | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;
    t.x = 22;
    t.y = 17;
    t.cx = 230;
    t.cy = 45;
    t.caption = "About";
    t.pointSize = 8;
    t.faceName = "System";
    platform::DialogControl icon = control(0x0082, 2, SS_ICON, "");
    // The icon control has no text; the number 107 stands in its place and names the icon
    // resource.
    icon.textOrdinal = 107;
    t.controls.push_back(icon);
    t.controls.push_back(control(0x0082, -1, WS_GROUP | SS_NOPREFIX, "Kelvarin Version 1.0"));
    // Only the id follows the parameter. The button stays the default one and keeps its OK text,
    // so Enter gives whatever command the caller chose.
    t.controls.push_back(
        control(0x0080, defaultId, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"));
    return t;
}

// Runs dialogs over an owner that is already shown and painted, so the log holds only what a
// dialog does to its owner. Script steps have to be queued before run(), which does not return
// until the dialog has ended.
class ModalDialog : public testing::Test {
protected:
    void SetUp() override
    {
        source = &platform::useScriptedWindowSystem();
        recording::registerClass();
        owner = recording::createWindow();
        ShowWindow(owner, SW_SHOWNORMAL);
        UpdateWindow(owner);
        recording::clear();
        dialogMessages.clear();
        initParamSeen = 0;
    }

    INT_PTR run(const platform::DialogTemplate& t = aboutLike(), DLGPROC proc = endingDialogProc)
    {
        // The 42 is the dialog's init parameter, which the procedure gets back as the lParam of
        // WM_INITDIALOG.
        return platform::runModalDialog(nullptr, t, {}, owner, proc, 42);
    }

    Source* source = nullptr;
    HWND owner = nullptr;
};

TEST_F(ModalDialog, OkEnterEscAndTheCloseBoxEndItWithTheirCommands)
{
    struct Case {
        const char* action;
        std::function<void(Source&)> script;
        INT_PTR result;
    };
    const Case cases[] = {
        {"OK button", [](Source& s) { s.dialogButton(IDOK); }, IDOK},
        {"Enter", [](Source& s) { s.dialogKey(VK_RETURN); }, IDOK},
        {"Esc", [](Source& s) { s.dialogKey(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](Source& s) { s.dialogCloseBox(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SetUp();
        c.script(*source);
        EXPECT_EQ(run(), c.result) << c.action;
        // The result alone is not enough: the step must also have reached the dialog, and the
        // dialog must have ended by its command and not by the quit of an exhausted script.
        EXPECT_EQ(source->missedSteps(), 0) << c.action;
        EXPECT_FALSE(source->ranDry()) << c.action;
        EXPECT_EQ(dialogMessages.front(), UINT(WM_INITDIALOG)) << c.action;
        EXPECT_EQ(initParamSeen, 42) << c.action;
    }
}

TEST_F(ModalDialog, EnterStandsForTheDefaultButton)
{
    source->dialogKey(VK_RETURN);
    source->dialogButton(IDCANCEL);
    // The procedure ends only on IDOK and IDCANCEL: Enter's command 7 runs it
    // without ending, and the later Cancel ends it.
    EXPECT_EQ(run(aboutLike(7)), IDCANCEL);
    // One command is Enter's 7, the other is Cancel.
    EXPECT_EQ(std::count(dialogMessages.begin(), dialogMessages.end(), UINT(WM_COMMAND)), 2);
}

TEST_F(ModalDialog, OwnerGetsNoInputButItsPaintsGoThrough)
{
    // These owner steps come before the OK button, so they are delivered while the dialog runs and
    // the owner is disabled. Only the exposure may get through to it.
    source->keyDown(owner, VK_LEFT);
    source->buttonDown(owner, Source::Button::left);
    source->menuCommand(owner, 140);
    source->closeBox(owner);
    source->expose(owner);
    source->idle();
    source->dialogButton(IDOK);
    EXPECT_EQ(run(), IDOK);

    EXPECT_TRUE(recording::received(WM_KEYDOWN).empty());
    EXPECT_TRUE(recording::received(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(recording::received(WM_COMMAND).empty());
    EXPECT_TRUE(recording::received(WM_CLOSE).empty());
    EXPECT_EQ(recording::received(WM_PAINT).size(), 1u);
    // The first WM_ENABLE disables the owner when the dialog starts and the second enables it
    // again at the end.
    EXPECT_EQ(recording::messagesAmong({WM_ENABLE}), (std::vector<UINT>{WM_ENABLE, WM_ENABLE}));

    // Afterwards the owner has the keyboard and takes input again.
    ASSERT_FALSE(source->activations().empty());
    EXPECT_EQ(source->activations().back(), owner);
    source->keyDown(owner, VK_LEFT);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
}

TEST_F(ModalDialog, DialogIsSizedFromDialogUnits)
{
    source->dialogButton(IDOK);
    run();
    ASSERT_EQ(source->dialogs().size(), 1u);
    const auto& shown = source->dialogs().front();
    EXPECT_EQ(shown.caption, "About");
    EXPECT_EQ(shown.owner, owner);
    // Four horizontal units make one character width of 6 pixels and eight vertical units one
    // height of 13, so 45 units high is 73.125, rounded to 73.
    EXPECT_EQ(shown.client.right, 345);  // 230 * 6 / 4
    EXPECT_EQ(shown.client.bottom, 73);  // 45 * 13 / 8, rounded
}

TEST_F(ModalDialog, QuitWhileADialogRunsEndsItAndStaysQueued)
{
    // Nothing scripted: the wait runs dry and posts the quit message.
    run();
    EXPECT_TRUE(source->ranDry());
    MSG msg;
    // The dialog's own loop takes the quit message to end itself, so it has to be there again for
    // the program's outer loop, which would otherwise go on waiting.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

TEST_F(ModalDialog, ScriptedMessageBoxIsRecordedAndAnsweredWithOk)
{
    testing::internal::CaptureStderr();
    // The box is answered at once, with no step scripted for it. Its text also goes to stderr as
    // caption, colon and text, so the capture has to begin before the call.
    EXPECT_EQ(MessageBoxA(nullptr, "Couldn't load bitmap!", "Error!", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error!: Couldn't load bitmap!\n");
    ASSERT_EQ(source->messageBoxes().size(), 1u);
    EXPECT_EQ(source->messageBoxes()[0].text, "Couldn't load bitmap!");
    EXPECT_EQ(source->messageBoxes()[0].caption, "Error!");
    EXPECT_EQ(source->messageBoxes()[0].owner, nullptr);
}

}  // namespace
