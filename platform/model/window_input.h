// What a window system reports to the message model: keys, characters and
// buttons, sizes, exposures, close requests and commands, as events that
// carry none of a message's wParam or lParam. The model turns each report
// into the messages Win32 would give and keeps the window records; a window
// system changes a record only through these calls (and setNativeWindow, for
// its own object), and reads one only through windowFacts (window_system.h).
#pragma once

#include "platform/api/win32_types.h"

namespace platform::window {

// Key messages' lParam bits, which the model builds from key reports.
constexpr LPARAM kKeyRepeatCount = 0xFFFF;
constexpr LPARAM kKeyExtended = 1 << 24;
constexpr LPARAM kKeyAltDown = 1 << 29;
constexpr LPARAM kKeyWasDown = 1 << 30;
constexpr LPARAM kKeyReleased = LPARAM(1) << 31;

// Modifier keys held when a key or a button is reported.
constexpr unsigned kModifierShift = 1;
constexpr unsigned kModifierControl = 2;
constexpr unsigned kModifierAlt = 4;

// Keys, characters and buttons are queued as input messages; input for a
// window that is disabled when it would be fetched is dropped.
//
// A key went down, auto-repeated or went up, as the keyboard reported it:
// its virtual-key code, its scan code (the low 8 bits are kept), the
// modifiers held with it and the character it produces (0 for none;
// TranslateMessage turns it into WM_CHAR or WM_SYSCHAR). The model alone
// decides the message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP),
// builds its lParam, merges unfetched repeats and keeps the key state.
enum class KeyAction { press, repeat, release };
// For `character`: the window system does not know; the model takes what the
// key produces on a US keyboard.
constexpr unsigned kUsKeyboardCharacter = ~0u;
struct KeyReport {
    UINT virtualKey = 0;
    UINT scanCode = 0;
    KeyAction action = KeyAction::press;
    unsigned modifiers = 0;
    unsigned character = 0;
};
void inputKey(HWND window, const KeyReport& key);
// A character that no key message carries, as WM_CHAR.
void inputCharacter(HWND window, unsigned character);
// A mouse button went down or up, as the pointer reported it: which button,
// where (client pixels; a release may lie outside the client area, where the
// pointer went with the button held) and the modifiers held with it
// (kModifierShift, kModifierControl). The model alone decides the message
// (WM_LBUTTONDOWN, WM_RBUTTONUP, ...), builds its wParam from the buttons it
// keeps as held and the modifiers, and its lParam from the position.
enum class MouseButton { left, right, middle };
struct ButtonReport {
    MouseButton button = MouseButton::left;
    bool pressed = true;
    int x = 0;
    int y = 0;
    unsigned modifiers = 0;
};
void inputButton(HWND window, const ButtonReport& button);

// The client size of a window or dialog the window system has just made, in
// pixels. Nothing is sent: CreateWindowExA sends the first WM_SIZE itself.
void inputInitialClientSize(HWND window, int width, int height);
// The outer size, frame, caption and menu bar included, in pixels. Nothing
// is sent for it; WM_SIZING carries it when the user drags the frame.
void inputOuterSize(HWND window, int width, int height);
// A new client size: WM_SIZING (only when the user drags the frame) and
// WM_SIZE, with `sizeType` as its wParam, are sent before the next fetch
// returns. Nothing is sent when neither the size nor the type changed.
void inputClientSize(HWND window, int width, int height, UINT sizeType, bool userSizing);
// Part of the client area was uncovered or lost: all of it is repainted.
void inputExposure(HWND window);

// The close box: WM_CLOSE is posted. A menu item or a dialog button:
// WM_COMMAND with `id` (notification code 0) is posted. Both are input, so a
// disabled window does not take them; false when the window did not.
bool inputCloseRequest(HWND window);
bool inputCommand(HWND window, UINT id);

// The window system will report nothing more (its display is gone, or its
// script has run out): WM_QUIT with `exitCode` ends the thread's loop.
void inputEndOfInput(int exitCode);

}  // namespace platform::window
