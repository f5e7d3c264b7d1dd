// Key events into key messages, with the lParam bits Win32 gives them.
#include <QKeyEvent>

#include "platform/linux/win32_functions.h"
#include "platform/linux/window/qt/qt_input.h"
#include "platform/linux/window/qt/qt_key_map.h"
#include "platform/linux/window/qt/qt_native_window.h"
#include "platform/linux/window/window_input.h"

namespace platform::window {

void postQtKey(QtNativeWindow* native, const QKeyEvent* event, bool down)
{
    const UINT vk = virtualKeyForQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (!vk)
        return;
    if (!down && event->isAutoRepeat())
        return;  // Win32 repeats only the key-down
    const bool alt = (event->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    const bool system = alt || vk == VK_F10;
    const quint32 scan = event->nativeScanCode() >= 8 ? (event->nativeScanCode() - 8) & 0xff : 0;
    LPARAM lParam = 1 | LPARAM(scan << 16) | (isExtendedKey(vk) ? kKeyExtended : 0) |
                    (alt ? kKeyAltDown : 0);
    if (down) {
        if (event->isAutoRepeat() || native->heldKeys.count(vk))
            lParam |= kKeyWasDown;
        native->heldKeys.insert(vk);
        const QString text = event->text();
        const unsigned character =
            !text.isEmpty() && text.at(0).unicode() <= 0xff ? text.at(0).unicode() : 0;
        inputKey(native->window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam, character);
    } else {
        native->heldKeys.erase(vk);
        lParam |= kKeyWasDown | kKeyReleased;
        inputKey(native->window, system ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
    }
}

}  // namespace platform::window
