// RegisterClassExA and DialogBoxParamA with the program's own menu, dialogs
// and icon, on the scripted source.
#include <gtest/gtest.h>

#include <functional>

#include "platform/system/diagnostics.h"
#include "recording_window.h"
#include "resources/resource_ids.h"
#include "tests/support/scripted_windows.h"

namespace {

using Source = platform::ScriptedWindowSystem;

// Ends the dialog with the id of the command that arrived, so the value DialogBoxParamA returns
// tells a test whether IDOK or IDCANCEL closed it. WM_INITDIALOG gets true, which lets the dialog
// set its default focus; other messages get false and stay with the dialog's own handling.
INT_PTR CALLBACK endingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

class ProgramResources : public testing::Test {
protected:
    // Leaves a shown and painted window whose class names its menu by resource number. The log is
    // cleared last, so creation and the first paint do not show up in it. The dialog test calls
    // this again for each case.
    void SetUp() override
    {
        source = &platform::useScriptedWindowSystem();
        WNDCLASSEXA windowClass = recording::classInfo();
        windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MENU);
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        window = recording::createWindow();
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        recording::clear();
    }

    void drain()
    {
        // TranslateMessage may post a character message for a key, and the loop runs until nothing
        // is queued, so that message is dispatched too.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    Source* source = nullptr;
    HWND window = nullptr;
};

TEST_F(ProgramResources, ClassMenuGivesTheMenuBarAndItsMnemonics)
{
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // 584 is the outer height createWindow gives by default. Caption, the border above and below,
    // and one menu bar row come off it; without the class menu the client would be kMenuBar
    // taller.
    EXPECT_EQ(client.bottom, 584 - Source::kCaption - 2 * Source::kBorder - Source::kMenuBar);
    source->keyDown(window, 'F', 0, 'f', Source::kAlt);
    source->keyDown(window, 'M', 0, 'm', Source::kAlt);
    source->keyDown(window, 'H', 0, 'h', Source::kAlt);
    // F, M and H open menus 0, 1 and 2. Q is no title's mnemonic, so this key accounts for the
    // single beep.
    source->keyDown(window, 'Q', 0, 'q', Source::kAlt);
    drain();
    EXPECT_EQ(source->openedMenus(),
              (std::vector<std::pair<HWND, int>>{{window, 0}, {window, 1}, {window, 2}}));
    EXPECT_EQ(source->beeps(), 1);
}

TEST_F(ProgramResources, AboutAndInstructionsRunFromTheirTemplates)
{
    struct Case {
        int dialog;
        const char* caption;
        std::function<void(Source&)> close;
        INT_PTR result;
        LONG width;
        LONG height;
    };
    const Case cases[] = {
        {IDD_ABOUT, "About", [](Source& s) { s.dialogKey(VK_ESCAPE); }, IDCANCEL, 345, 73},
        {IDD_INSTRUCTIONS, "Instructions", [](Source& s) { s.dialogKey(VK_RETURN); }, IDOK, 279,
         148},
    };
    for (const Case& c : cases) {
        SetUp();
        // The closing key is scripted first, because DialogBoxParamA returns only once the dialog
        // has ended.
        c.close(*source);
        EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.dialog), window,
                                  endingDialogProc, 0),
                  c.result)
            << c.caption;
        ASSERT_EQ(source->dialogs().size(), 1u);
        const auto& shown = source->dialogs().front();
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.client.right, c.width) << c.caption;
        EXPECT_EQ(shown.client.bottom, c.height) << c.caption;
    }
}

TEST_F(ProgramResources, AboutsIconControlShowsIcon107)
{
    source->dialogButton(IDOK);
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), window,
                    endingDialogProc, 0);
    ASSERT_EQ(source->dialogs().size(), 1u);
    const auto& icons = source->dialogs().front().icons;
    // One entry for each control of the dialog, null where the control shows no icon.
    ASSERT_EQ(icons.size(), 3u);
    ASSERT_NE(icons[0], nullptr);
    const HICON icon107 = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LARGE_ICON));
    ASSERT_NE(icon107, nullptr);
    EXPECT_EQ(icons[0]->width, 48);
    EXPECT_EQ(icons[0]->argb, icon107->argb);
    EXPECT_EQ(icons[1], nullptr);
    EXPECT_EQ(icons[2], nullptr);
}

TEST_F(ProgramResources, MissingTemplateFailsWithoutADialog)
{
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999), window,
                              endingDialogProc, 0),
              -1);
    EXPECT_TRUE(source->dialogs().empty());
    EXPECT_EQ(platform::lastFailure(), "DialogBoxParamA: no dialog template 999");
}

}  // namespace
