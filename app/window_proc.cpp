#include "app/window_proc.h"

#include "app/app_state.h"
#include "app/resize_rule.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

constexpr int kCommandAbout = 104;
constexpr int kCommandExit = 105;
constexpr int kCommandInstructions = 162;
constexpr int kDialogAbout = 103;
constexpr int kDialogInstructions = 161;
constexpr WPARAM kKeyR = 0x52;
constexpr LONG kMinTrackWidth = 434;  // outer size
constexpr LONG kMinTrackHeight = 485;

struct MoleculeCommand {
    int command;
    int index;
};

constexpr MoleculeCommand kMoleculeCommands[] = {
    {140, 0}, {141, 1}, {142, 2},  {143, 3},  {144, 4},  {145, 5},  {150, 6},
    {152, 7}, {153, 8}, {154, 9}, {156, 10}, {157, 11}, {159, 12}, {160, 13},
};

void applyResizeRule(HWND window)
{
    if (!GetClientRect(window, &viewport.clientRect))
        viewport.clientRect = RECT{0, 0, 533, 584};
    const ViewportRect fitted = fitViewportToClient(viewport.clientRect);
    viewport.x = fitted.x;
    viewport.y = fitted.y;
    viewport.width = fitted.width;
    viewport.height = fitted.height;
    setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// Returns false for a command that is not ours.
bool runCommand(HWND window, int command)
{
    switch (command) {
    case kCommandAbout:
        DialogBoxParamA(appInstance, MAKEINTRESOURCEA(kDialogAbout), window, DialogProc, 0);
        return true;
    case kCommandInstructions:
        DialogBoxParamA(appInstance, MAKEINTRESOURCEA(kDialogInstructions), window, DialogProc, 0);
        return true;
    case kCommandExit:
        DestroyWindow(window);
        return true;
    default: {
        const int index = moleculeIndexForCommand(command);
        if (index < 0)
            return false;
        selectMolecule(index);
        return true;
    }
    }
}

}  // namespace

int moleculeIndexForCommand(int command)
{
    for (const MoleculeCommand& entry : kMoleculeCommands) {
        if (entry.command == command)
            return entry.index;
    }
    return -1;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_SIZE:
    case WM_SIZING:
        applyResizeRule(window);
        break;
    case WM_PAINT: {
        renderFrame(graphicsContext.deviceContext);
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = kMinTrackWidth;
        info->ptMinTrackSize.y = kMinTrackHeight;
        break;
    }
    case WM_KEYDOWN:
        if (wParam < 256)
            inputState.keys[wParam] = 1;
        break;
    case WM_KEYUP:
        if (wParam == kKeyR) {
            inputState.keys[wParam] = 0;
            inputState.autoRotate = inputState.autoRotate ? 0 : 1;
        } else if (wParam < 256) {
            inputState.keys[wParam] = 0;
        }
        frameTimerRestart();
        break;
    case WM_COMMAND:
        if (!runCommand(window, LOWORD(wParam)))
            return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        inputState.leftButton = 1;
        break;
    case WM_LBUTTONUP:
        inputState.leftButton = 0;
        frameTimerRestart();
        break;
    case WM_RBUTTONDOWN:
        inputState.rightButton = 1;
        break;
    case WM_RBUTTONUP:
        inputState.rightButton = 0;
        frameTimerRestart();
        break;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Every handled message asks for a repaint; while the loop waits, that
    // paint is what draws the next frame.
    InvalidateRect(window, NULL, TRUE);
    return 0;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
