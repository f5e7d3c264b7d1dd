#include "platform/linux/window/scripted/scripted_window_system.h"

#include <cstdio>

#include "platform/linux/win32_functions.h"
#include "platform/linux/window/keyboard_translation.h"
#include "platform/linux/window/message_queue.h"
#include "platform/linux/window/modal_dialog.h"
#include "platform/linux/window/window_input.h"
#include "platform/linux/window/window_layer.h"
#include "platform/linux/window/window_records.h"

namespace platform {

using namespace window;

namespace {

// A step aimed at no window in particular goes to the first top-level window
// alive when the step is taken, so a script can be queued before the window
// it drives exists.
HWND target(HWND window)
{
    if (window)
        return window;
    for (HWND w : liveWindows()) {
        if (!w->owner)
            return w;
    }
    return nullptr;
}

// What the scripted frame leaves of a window's outer size.
POINT clientSizeOf(const HWND__* window)
{
    const int menuBar =
        window->windowClass && window->windowClass->hasMenu ? ScriptedWindowSystem::kMenuBar : 0;
    const int width = window->outerWidth - 2 * ScriptedWindowSystem::kBorder;
    const int height = window->outerHeight - ScriptedWindowSystem::kCaption -
                       2 * ScriptedWindowSystem::kBorder - menuBar;
    return POINT{width > 0 ? width : 0, height > 0 ? height : 0};
}

}  // namespace

void ScriptedWindowSystem::step(std::function<void()> action)
{
    steps_.push_back(std::move(action));
}

void ScriptedWindowSystem::toDialog(std::function<void(HWND)> action)
{
    step([this, action] {
        if (HWND dialog = activeDialog())
            action(dialog);
        else
            ++missedSteps_;
    });
}

void ScriptedWindowSystem::call(std::function<void()> action)
{
    step(std::move(action));
}

void ScriptedWindowSystem::runNext()
{
    if (beforeEachStep_)
        beforeEachStep_();
    std::function<void()> action = std::move(steps_.front());
    steps_.pop_front();
    action();
}

void ScriptedWindowSystem::keyDown(HWND window, UINT virtualKey, int repeats, unsigned character,
                                   bool alt)
{
    if (character == kDerivedCharacter)
        character = characterForVirtualKey(virtualKey, false);
    const UINT message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const LPARAM base = 1 | (alt ? kKeyAltDown : 0);
    for (int i = 0; i <= repeats; ++i) {
        const LPARAM lParam = base | (i > 0 ? kKeyWasDown : 0);
        step([=] { inputKey(target(window), message, virtualKey, lParam, character); });
    }
}

void ScriptedWindowSystem::keyUp(HWND window, UINT virtualKey, bool alt)
{
    const LPARAM lParam = 1 | kKeyWasDown | kKeyReleased | (alt ? kKeyAltDown : 0);
    step([=] { inputKey(target(window), alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, lParam); });
}

void ScriptedWindowSystem::repeatBurst(HWND window, UINT virtualKey, int repeats, bool released)
{
    const unsigned character = characterForVirtualKey(virtualKey, false);
    step([=] {
        const HWND w = target(window);
        for (int i = 0; i < repeats; ++i)
            inputKey(w, WM_KEYDOWN, virtualKey, 1 | kKeyWasDown, character);
        if (released)
            inputKey(w, WM_KEYUP, virtualKey, 1 | kKeyWasDown | kKeyReleased);
    });
}

void ScriptedWindowSystem::character(HWND window, unsigned character)
{
    step([=] { inputCharacter(target(window), character); });
}

void ScriptedWindowSystem::buttonDown(HWND window, Button button, int x, int y)
{
    const bool left = button == Button::left;
    step([=] {
        inputButton(target(window), left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                    left ? kMouseLeft : kMouseRight, x, y);
    });
}

void ScriptedWindowSystem::buttonUp(HWND window, Button button, int x, int y)
{
    const bool left = button == Button::left;
    step([=] { inputButton(target(window), left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, x, y); });
}

void ScriptedWindowSystem::resize(HWND window, int clientWidth, int clientHeight)
{
    step([=] {
        HWND w = liveWindow(target(window));
        if (!w) {
            ++missedSteps_;
            return;
        }
        inputOuterSize(w, w->outerWidth + clientWidth - w->client.right,
                       w->outerHeight + clientHeight - w->client.bottom);
        inputClientSize(w, clientWidth, clientHeight, SIZE_RESTORED, true);
    });
}

void ScriptedWindowSystem::expose(HWND window)
{
    step([=] { inputExposure(target(window)); });
}

// The close box and the menu are input: a disabled window ignores them.
void ScriptedWindowSystem::closeBox(HWND window)
{
    step([=] {
        if (!inputCloseRequest(target(window)))
            ++missedSteps_;
    });
}

void ScriptedWindowSystem::menuCommand(HWND window, UINT id)
{
    step([=] {
        if (!inputCommand(target(window), id))
            ++missedSteps_;
    });
}

void ScriptedWindowSystem::idle()
{
    step([] {});
}

void ScriptedWindowSystem::dialogKey(UINT virtualKey)
{
    toDialog([=](HWND dialog) {
        inputKey(dialog, WM_KEYDOWN, virtualKey, 1, characterForVirtualKey(virtualKey, false));
    });
}

void ScriptedWindowSystem::dialogButton(int id)
{
    toDialog([=](HWND dialog) { inputCommand(dialog, id); });
}

void ScriptedWindowSystem::dialogCloseBox()
{
    toDialog([](HWND dialog) { inputCloseRequest(dialog); });
}

void ScriptedWindowSystem::poll()
{
    if (!steps_.empty())
        runNext();
}

void ScriptedWindowSystem::wait()
{
    while (!hasPendingWork()) {
        if (steps_.empty()) {
            // Nothing will ever arrive: end the loop rather than hang.
            ranDry_ = true;
            PostQuitMessage(kRanDryExitCode);
            return;
        }
        runNext();
    }
}

void ScriptedWindowSystem::createWindow(HWND window)
{
    const POINT client = clientSizeOf(window);
    inputInitialClientSize(window, client.x, client.y);
}

void ScriptedWindowSystem::showWindow(HWND window, int showCommand)
{
    if (showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE) {
        inputClientSize(window, 0, 0, SIZE_MINIMIZED, false);
    } else if (showCommand != SW_HIDE && window->sizeType == SIZE_MINIMIZED) {
        const POINT client = clientSizeOf(window);
        inputClientSize(window, client.x, client.y, SIZE_RESTORED, false);
    }
}

void ScriptedWindowSystem::destroyWindow(HWND) {}

void ScriptedWindowSystem::createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                                        const std::vector<HICON>& icons)
{
    const int width = dialogUnitsToPixelsX(dialogTemplate.cx, kDialogBaseUnits);
    const int height = dialogUnitsToPixelsY(dialogTemplate.cy, kDialogBaseUnits);
    inputInitialClientSize(dialog, width, height);
    inputOuterSize(dialog, width + 2 * kBorder, height + kCaption + 2 * kBorder);
    dialogs_.push_back({dialog, dialog->owner, dialogTemplate.caption, dialog->client, icons});
}

void ScriptedWindowSystem::activateWindow(HWND window)
{
    activations_.push_back(window);
}

int ScriptedWindowSystem::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    messageBoxes_.push_back({owner, text, caption, type});
    // Also on stderr, for a test that watches a process end after the box.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return IDOK;
}

void ScriptedWindowSystem::openMenu(HWND window, int index)
{
    openedMenus_.emplace_back(window, index);
}

void ScriptedWindowSystem::beep()
{
    ++beeps_;
}

std::unique_ptr<GlSurface> ScriptedWindowSystem::createSurface(HWND)
{
    return surfaces_ ? surfaces_() : nullptr;
}

void ScriptedWindowSystem::describePicture(HWND window,
                                           const window::PictureDescription& description)
{
    describedPictures_.emplace_back(window, description);
}

ScriptedWindowSystem& useScriptedWindowSystem()
{
    // The old window system goes first, while the records it refers to still exist.
    installWindowSystem(std::make_unique<ScriptedWindowSystem>());
    resetWindowLayer();
    return *static_cast<ScriptedWindowSystem*>(
        installWindowSystem(std::make_unique<ScriptedWindowSystem>()));
}

}  // namespace platform
