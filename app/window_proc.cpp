// MainWindowProc and DialogProc: messages into input flags, commands and frames.
#include "app/window_proc.h"

#include "app/app_state.h"
#include "app/resize_rule.h"
#include "render/display_scale.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

constexpr WPARAM kKeyR = 0x52;
constexpr LONG kMinTrackWidth = 434;  // outer size, at 96 dpi
constexpr LONG kMinTrackHeight = 485;

struct MoleculeCommand {
    int command;
    int index;
};

constexpr MoleculeCommand kMoleculeCommands[] = {
    {IDM_PHOSPHATIDYL_ETHANOLAMINE, 0},
    {IDM_PHOSPHATIDYL_CHOLINE, 1},
    {IDM_UREA, 2},
    {IDM_WATER, 3},
    {IDM_HYALURONIC_ACID, 4},
    {IDM_SUCROSE, 5},
    {IDM_OLEIC_ACID, 6},
    {IDM_CHOLESTEROL, 7},
    {IDM_PALMITIC_ACID, 8},
    {IDM_LINOLEIC_ACID, 9},
    {IDM_VITAMIN_C, 10},
    {IDM_ALDOSTERONE, 11},
    {IDM_TRIGLYCERIDE, 12},
    {IDM_VITAMIN_E, 13},
};

void applyResizeRule(HWND window)
{
    RECT client;
    if (!GetClientRect(window, &client))
        client = startUpClientRect();
    fitViewport(client);
    setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// Returns false for a command that is not ours.
bool runCommand(HWND window, int command)
{
    switch (command) {
    case IDM_ABOUT:
        DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUT), window, DialogProc, 0);
        return true;
    case IDM_INSTRUCTIONS:
        DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_INSTRUCTIONS), window, DialogProc, 0);
        return true;
    case IDM_EXIT:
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
        info->ptMinTrackSize.x = scaledToDisplay(kMinTrackWidth);
        info->ptMinTrackSize.y = scaledToDisplay(kMinTrackHeight);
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
