// The window system's reports turned into messages and record changes.
#include "platform/model/window_input.h"

#include "platform/api/win32_functions.h"
#include "platform/model/keyboard_translation.h"
#include "platform/model/message_queue.h"
#include "platform/model/mouse_buttons.h"
#include "platform/model/window_records.h"

namespace platform::window {
namespace {

constexpr WPARAM kSizingBottomRight = 8;  // WMSZ_BOTTOMRIGHT

// Null for a window that is gone or takes no input.
HWND__* enabledWindow(HWND window)
{
    HWND__* w = liveWindow(window);
    return w && w->enabled ? w : nullptr;
}

}  // namespace

// The key state takes every report, also one for a window that is gone or
// disabled: it is the keyboard's, not a window's.
void inputKey(HWND window, const KeyReport& key)
{
    const KeyMessage m = noteReportedKey(key);
    unsigned character = key.action == KeyAction::release ? 0 : key.character;
    if (character == kUsKeyboardCharacter)
        character = characterForVirtualKey(key.virtualKey, (key.modifiers & kModifierShift) != 0);
    postInput(window, m.message, key.virtualKey, m.lParam, character);
}

void inputCharacter(HWND window, unsigned character)
{
    postInput(window, WM_CHAR, character, 1);
}

// As the key state, the button state takes every report: it is the
// pointer's, not a window's.
void inputButton(HWND window, const ButtonReport& button)
{
    const ButtonMessage m = noteReportedButton(button);
    postInput(window, m.message, m.wParam, MAKELPARAM(button.x, button.y));
}

void inputInitialClientSize(HWND window, int width, int height)
{
    if (HWND__* w = liveWindow(window))
        w->client = RECT{0, 0, width, height};
}

void inputOuterSize(HWND window, int width, int height)
{
    if (HWND__* w = liveWindow(window)) {
        w->outerWidth = width;
        w->outerHeight = height;
    }
}

void inputClientSize(HWND window, int width, int height, UINT sizeType, bool userSizing)
{
    HWND__* w = liveWindow(window);
    if (!w)
        return;
    if (w->client.right == width && w->client.bottom == height && w->sizeType == sizeType)
        return;
    w->client = RECT{0, 0, width, height};
    w->sizeType = sizeType;
    if (userSizing)
        sendOnNextFetch(window, WM_SIZING, kSizingBottomRight,
                        RECT{0, 0, w->outerWidth, w->outerHeight});
    sendOnNextFetch(window, WM_SIZE, sizeType, MAKELPARAM(width, height));
}

void inputExposure(HWND window)
{
    if (liveWindow(window))
        InvalidateRect(window, nullptr, TRUE);
}

bool inputCloseRequest(HWND window)
{
    return enabledWindow(window) && PostMessageA(window, WM_CLOSE, 0, 0);
}

bool inputCommand(HWND window, UINT id)
{
    return enabledWindow(window) && PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void inputEndOfInput(int exitCode)
{
    PostQuitMessage(exitCode);
}

}  // namespace platform::window
