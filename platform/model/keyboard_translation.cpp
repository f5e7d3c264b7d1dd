// Key reports into key messages, the key state they and the fetched messages
// leave, key-downs into characters, and characters or keys into accelerator
// commands.
#include "platform/model/keyboard_translation.h"

#include "platform/api/win32_functions.h"
#include "platform/model/window_input.h"
#include "platform/model/window_records.h"
#include "platform/resources/resource_records.h"

namespace platform::window {
namespace {

// Win32 keeps two states: the keyboard's as reported (what bit 30 of a
// key-down says) and the thread's as it fetched the messages (GetKeyState).
struct Keyboard {
    bool reported[256] = {};
    BYTE keyState[256] = {};
    bool lastKeyValid = false;
    MSG lastKey{};
    unsigned lastKeyCharacter = 0;
    bool altAlone = false;  // Alt is down and nothing else was pressed since
    bool lastAltUpAlone = false;
};

Keyboard& keyboard()
{
    static Keyboard instance;
    return instance;
}

bool isKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// The character the window system gave (0 for none) for the key-down that a
// fetch removed last; false when `msg` is not that message.
bool characterOfFetchedKey(const MSG& msg, unsigned* character)
{
    const Keyboard& k = keyboard();
    if (!k.lastKeyValid)
        return false;
    const MSG& last = k.lastKey;
    if (last.hwnd != msg.hwnd || last.message != msg.message || last.wParam != msg.wParam ||
        last.lParam != msg.lParam || last.time != msg.time)
        return false;
    *character = k.lastKeyCharacter;
    return true;
}

}  // namespace

bool isExtendedKey(UINT virtualKey)
{
    switch (virtualKey) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

KeyMessage keyMessageFor(const KeyReport& key, bool wasDown)
{
    const bool down = key.action != KeyAction::release;
    // Alt's own key is held while it is down, so its release says Alt is up;
    // for any other key the modifiers reported with it say.
    const bool altHeld = key.virtualKey == VK_MENU ? down : (key.modifiers & kModifierAlt) != 0;
    // Keys with Alt held, Alt itself and F10 are the system's.
    const bool system = altHeld || key.virtualKey == VK_MENU || key.virtualKey == VK_F10;
    LPARAM lParam = 1 | (LPARAM(key.scanCode & 0xff) << 16) |
                    (isExtendedKey(key.virtualKey) ? kKeyExtended : 0) |
                    (altHeld ? kKeyAltDown : 0);
    if (!down)
        lParam |= kKeyWasDown | kKeyReleased;
    else if (wasDown || key.action == KeyAction::repeat)
        lParam |= kKeyWasDown;
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    return KeyMessage{message, lParam};
}

KeyMessage noteReportedKey(const KeyReport& key)
{
    Keyboard& k = keyboard();
    const bool known = key.virtualKey < 256;
    const bool wasDown = known && k.reported[key.virtualKey];
    if (known)
        k.reported[key.virtualKey] = key.action != KeyAction::release;
    return keyMessageFor(key, wasDown);
}

void noteFetchedInput(const MSG& msg, unsigned character)
{
    Keyboard& k = keyboard();
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
        msg.message == WM_MBUTTONDOWN)
        k.altAlone = false;
    if (!isKeyMessage(msg.message))
        return;
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (down && msg.wParam == VK_MENU && !(msg.lParam & kKeyWasDown))
        k.altAlone = true;
    else if (down && msg.wParam != VK_MENU)
        k.altAlone = false;
    k.lastAltUpAlone = !down && msg.wParam == VK_MENU && k.altAlone;
    if (!down && msg.wParam == VK_MENU)
        k.altAlone = false;
    k.keyState[msg.wParam & 0xff] = down ? 0x80 : 0;
    if (msg.wParam != VK_MENU)
        k.keyState[VK_MENU] = (msg.lParam & kKeyAltDown) ? 0x80 : 0;
    k.lastKeyValid = down;
    k.lastKey = msg;
    k.lastKeyCharacter = character;
}

bool altReleasedAlone()
{
    return keyboard().lastAltUpAlone;
}

bool keyHeld(UINT virtualKey)
{
    return virtualKey < 256 && (keyboard().keyState[virtualKey] & 0x80);
}

unsigned characterForVirtualKey(UINT virtualKey, bool shift)
{
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return shift ? virtualKey : virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? unsigned(kShiftedDigits[virtualKey - '0']) : virtualKey;
    switch (virtualKey) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1b;
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    case VK_OEM_2:
        return shift ? '?' : '/';
    default:
        return 0;
    }
}

void resetKeyboard()
{
    keyboard() = Keyboard();
}

}  // namespace platform::window

namespace {

using platform::window::keyHeld;
using platform::window::kKeyAltDown;

constexpr WORD kFromAccelerator = 1;  // HIWORD of WM_COMMAND's wParam

bool altDown(const MSG& msg)
{
    return (msg.lParam & kKeyAltDown) != 0 || keyHeld(VK_MENU);
}

bool matches(const ACCEL& entry, const MSG& msg)
{
    const bool wantsAlt = (entry.fVirt & FALT) != 0;
    if (!(entry.fVirt & FVIRTKEY)) {
        // A character entry: the character the keys produced, with Alt
        // exactly when the entry asks for it.
        if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
            return false;
        return msg.wParam == entry.key && altDown(msg) == wantsAlt;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    return msg.wParam == entry.key && altDown(msg) == wantsAlt &&
           keyHeld(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
           keyHeld(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0);
}

}  // namespace

BOOL TranslateMessage(const MSG* msg)
{
    using namespace platform::window;
    if (!msg)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        unsigned character = 0;
        if (!characterOfFetchedKey(*msg, &character))
            character = characterForVirtualKey(UINT(msg->wParam), keyHeld(VK_SHIFT));
        if (character)
            PostMessageA(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, character,
                         msg->lParam);
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg)
{
    if (!window || !table || !msg || !platform::window::liveWindow(window))
        return 0;
    for (const ACCEL& entry : table->entries) {
        if (matches(entry, *msg)) {
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, kFromAccelerator), 0);
            return 1;
        }
    }
    return 0;
}
