// What a window does with the messages its procedure leaves alone.
#include <cctype>

#include "platform/api/win32_functions.h"
#include "platform/model/keyboard_translation.h"
#include "platform/model/window_input.h"
#include "platform/model/window_records.h"
#include "platform/model/window_system.h"

namespace {

// The character after a single '&', or 0.
int mnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return std::toupper(static_cast<unsigned char>(text[i + 1]));
        ++i;
    }
    return 0;
}

int menuIndexForMnemonic(const HWND__* w, WPARAM character)
{
    if (!w->windowClass || !w->windowClass->hasMenu || character > 0xff)
        return -1;
    const int wanted = std::toupper(int(character));
    const auto& items = w->windowClass->menu.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (mnemonicOf(items[i].text) == wanted)
            return int(i);
    }
    return -1;
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace platform::window;
    HWND__* w = liveWindow(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & kKeyAltDown))
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        // F10, or Alt pressed and released with nothing else in between,
        // puts the menu bar in keyboard mode.
        if (wParam == VK_F10 || (wParam == VK_MENU && altReleasedAlone()))
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_KEYMENU: {
            // No character: keyboard mode. Alt with a menu title's mnemonic
            // opens that menu; any other character is refused with a beep.
            if (lParam == 0) {
                if (w->windowClass && w->windowClass->hasMenu)
                    windowSystem().openMenu(window, -1);
                break;
            }
            const int index = menuIndexForMnemonic(w, WPARAM(lParam));
            if (index >= 0)
                windowSystem().openMenu(window, index);
            else if (lParam != ' ')
                windowSystem().beep();
            break;
        }
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}
