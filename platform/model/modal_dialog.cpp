// The modal loop of DialogBoxParamA, the dialog's own window procedure,
// EndDialog and MessageBoxA.
#include "platform/model/modal_dialog.h"

#include <vector>

#include "platform/api/win32_functions.h"
#include "platform/model/dialog_units.h"
#include "platform/model/message_queue.h"
#include "platform/model/window_layer.h"
#include "platform/model/window_records.h"
#include "platform/model/window_system.h"
#include "platform/system/diagnostics.h"

namespace platform::window {
namespace {

std::vector<HWND>& runningDialogs()
{
    static std::vector<HWND> dialogs;
    return dialogs;
}

// The dialog manager's defaults around the program's dialog procedure.
LRESULT CALLBACK dialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* d = liveWindow(dialog);
    if (!d || !d->dialogProcedure)
        return 0;
    const INT_PTR handled = d->dialogProcedure(dialog, message, wParam, lParam);
    if (handled)
        return handled;
    switch (message) {
    case WM_CLOSE:
        // The close box is Cancel.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    case WM_INITDIALOG:
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

// Esc is Cancel and Enter the default button, whatever has the focus.
bool handledAsDialogKey(HWND dialog, const MSG& msg)
{
    if (msg.hwnd != dialog || msg.message != WM_KEYDOWN)
        return false;
    if (msg.wParam == VK_ESCAPE) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
    }
    if (msg.wParam == VK_RETURN) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(dialog->defaultButtonId, 0), 0);
        return true;
    }
    return false;
}

void setEnabled(HWND window, bool enabled)
{
    HWND__* w = liveWindow(window);
    if (!w || w->enabled == enabled)
        return;
    w->enabled = enabled;
    SendMessageA(window, WM_ENABLE, enabled ? TRUE : FALSE, 0);
}

}  // namespace

HWND activeDialog()
{
    const auto& dialogs = runningDialogs();
    return dialogs.empty() ? nullptr : dialogs.back();
}

void resetDialogs()
{
    runningDialogs().clear();
}

}  // namespace platform::window

INT_PTR platform::runModalDialog(HINSTANCE instance, const DialogTemplate& dialogTemplate,
                                 const std::vector<HICON>& controlIcons, HWND owner,
                                 DLGPROC dialogProc, LPARAM initParam)
{
    using namespace platform::window;
    if (!dialogProc || (owner && !liveWindow(owner))) {
        platform::reportFailure("DialogBoxParamA: no dialog procedure, or no such owner window");
        return -1;
    }
    HWND dialog = newWindowRecord();
    dialog->procedure = dialogWindowProc;
    dialog->dialogProcedure = dialogProc;
    dialog->instance = instance;
    dialog->owner = owner;
    dialog->title = dialogTemplate.caption;
    dialog->style = dialogTemplate.style & ~DWORD(WS_VISIBLE);
    dialog->exStyle = dialogTemplate.exStyle;
    dialog->defaultButtonId = defaultButtonId(dialogTemplate);

    const bool ownerWasEnabled = owner && owner->enabled;
    setEnabled(owner, false);
    runningDialogs().push_back(dialog);
    std::vector<HICON> icons = controlIcons;
    icons.resize(dialogTemplate.controls.size(), nullptr);
    windowSystem().createDialog(dialog, dialogTemplate, icons);
    SendMessageA(dialog, WM_INITDIALOG, 0, initParam);
    if (liveWindow(dialog) && !dialog->dialogEnded)
        ShowWindow(dialog, SW_SHOWNORMAL);

    // The owner gets no input meanwhile, but every window's paints and
    // posted messages still go through.
    while (liveWindow(dialog) && !dialog->dialogEnded) {
        MSG msg;
        fetchMessage(&msg, nullptr, 0, 0, true, true);
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (handledAsDialogKey(dialog, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    const INT_PTR result = dialog->dialogResult;
    runningDialogs().pop_back();
    if (ownerWasEnabled)
        setEnabled(owner, true);
    DestroyWindow(dialog);
    if (liveWindow(owner))
        windowSystem().activateWindow(owner);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    HWND__* d = platform::window::liveWindow(dialog);
    if (!d || !d->dialogProcedure)
        return FALSE;
    d->dialogEnded = true;
    d->dialogResult = result;
    return TRUE;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    using namespace platform::window;
    HWND__* o = liveWindow(owner);
    const bool ownerWasEnabled = o && o->enabled;
    setEnabled(owner, false);
    const int result = windowSystem().messageBox(o ? owner : nullptr, text ? text : "",
                                                 caption ? caption : "Error", type);
    if (ownerWasEnabled) {
        setEnabled(owner, true);
        windowSystem().activateWindow(owner);
    }
    return result;
}
