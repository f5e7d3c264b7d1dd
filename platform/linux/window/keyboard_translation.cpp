// Key-downs into characters, and characters or keys into accelerator
// commands.
#include "platform/linux/resource_records.h"
#include "platform/linux/win32_functions.h"
#include "platform/linux/window/message_queue.h"
#include "platform/linux/window/window_input.h"
#include "platform/linux/window/window_records.h"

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
            PostMessageA(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR,
                         character, msg->lParam);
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
