/*
 * Plays a queued script into the window layer, partly as posted messages and partly by changing
 * window records directly. A poll takes at most one step, while a wait takes steps until there is
 * work pending or the script has run out. Targets are looked up among the layer's live windows and
 * its active dialog when a step runs, so destroyWindow has nothing to undo. Requests from the
 * program are recorded for a test, and useScriptedEventSource gives that test a fresh source over
 * reset state.
 */
#include "platform/linux/window/scripted_event_source.h"

#include <cstdio>

#include "platform/linux/win32_functions.h"
#include "platform/linux/window/message_queue.h"
#include "platform/linux/window/modal_dialog.h"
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
    // Owned windows are passed over; the order is that of liveWindows(). With no match the result
    // is null, which resize, closeBox and menuCommand count as a missed step.
    for (HWND w : liveWindows()) {
        if (!w->owner)
            return w;
    }
    return nullptr;
}

}  // namespace

void ScriptedEventSource::step(std::function<void()> action)
{
    steps_.push_back(std::move(action));
}

void ScriptedEventSource::toDialog(std::function<void(HWND)> action)
{
    step([this, action] {
        // Asked when the step runs, so a dialog opened by an earlier step is found. Without one
        // the step is used up and counted as missed.
        if (HWND dialog = activeDialog())
            action(dialog);
        else
            ++missedSteps_;
    });
}

void ScriptedEventSource::call(std::function<void()> action)
{
    step(std::move(action));
}

void ScriptedEventSource::runNext()
{
    // Taken off the queue before it runs, so an action that fetches messages itself moves on to
    // the next step. The caller must have checked that the queue is not empty.
    std::function<void()> action = std::move(steps_.front());
    steps_.pop_front();
    action();
}

void ScriptedEventSource::keyDown(HWND window, UINT virtualKey, int repeats, unsigned character,
                                  bool alt)
{
    // The default character is worked out once, when the key is queued, and shared by the press
    // and its repeats.
    if (character == kDerivedCharacter)
        character = characterForVirtualKey(virtualKey, false);
    const UINT message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // The 1 is the repeat count in the low word: each auto-repeat is a message of its own, not a
    // higher count.
    const LPARAM base = 1 | (alt ? kKeyAltDown : 0);
    for (int i = 0; i <= repeats; ++i) {
        // With repeats = 2 three steps are queued: the first without kKeyWasDown, the other two
        // with it.
        const LPARAM lParam = base | (i > 0 ? kKeyWasDown : 0);
        step([=] { postInput(target(window), message, virtualKey, lParam, character); });
    }
}

void ScriptedEventSource::keyUp(HWND window, UINT virtualKey, bool alt)
{
    // A release carries both flags, since the key was down before the message and is up after it.
    const LPARAM lParam = 1 | kKeyWasDown | kKeyReleased | (alt ? kKeyAltDown : 0);
    step([=] { postInput(target(window), alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, lParam); });
}

void ScriptedEventSource::repeatBurst(HWND window, UINT virtualKey, int repeats, bool released)
{
    const unsigned character = characterForVirtualKey(virtualKey, false);
    step([=] {
        // The target is resolved once, so the whole burst goes to the same window even though it
        // is many messages.
        const HWND w = target(window);
        for (int i = 0; i < repeats; ++i)
            postInput(w, WM_KEYDOWN, virtualKey, 1 | kKeyWasDown, character);
        if (released)
            postInput(w, WM_KEYUP, virtualKey, 1 | kKeyWasDown | kKeyReleased);
    });
}

void ScriptedEventSource::character(HWND window, unsigned character)
{
    step([=] { postInput(target(window), WM_CHAR, character, 1); });
}

void ScriptedEventSource::buttonDown(HWND window, Button button, int x, int y)
{
    const bool left = button == Button::left;
    step([=] {
        // MAKELPARAM puts x in the low word and y in the high word: 10, 20 becomes 0x0014000A.
        postInput(target(window), left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                  left ? kMouseLeft : kMouseRight, MAKELPARAM(x, y));
    });
}

void ScriptedEventSource::buttonUp(HWND window, Button button, int x, int y)
{
    const bool left = button == Button::left;
    step([=] { postInput(target(window), left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MAKELPARAM(x, y)); });
}

void ScriptedEventSource::resize(HWND window, int clientWidth, int clientHeight)
{
    step([=] {
        HWND__* w = liveWindow(target(window));
        if (!w) {
            ++missedSteps_;
            return;
        }
        // The differences need the old client size, so the outer size is adjusted before
        // clientResized is given the new one. Going from 300 to 400 wide adds 100 to the outer
        // width.
        w->outerWidth += clientWidth - w->client.right;
        w->outerHeight += clientHeight - w->client.bottom;
        clientResized(w, clientWidth, clientHeight, SIZE_RESTORED, true);
    });
}

void ScriptedEventSource::expose(HWND window)
{
    // A null rectangle means the whole client area, and TRUE asks for the background to be erased
    // as well.
    step([=] { InvalidateRect(target(window), nullptr, TRUE); });
}

// The close box and the menu are input: a disabled window ignores them.
void ScriptedEventSource::closeBox(HWND window)
{
    step([=] {
        HWND__* w = liveWindow(target(window));
        if (w && w->enabled)
            PostMessageA(w, WM_CLOSE, 0, 0);
        else
            ++missedSteps_;
    });
}

void ScriptedEventSource::menuCommand(HWND window, UINT id)
{
    step([=] {
        HWND__* w = liveWindow(target(window));
        // A high word of 0 and a zero lParam mark the command as coming from a menu rather than a
        // control.
        if (w && w->enabled)
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        else
            ++missedSteps_;
    });
}

void ScriptedEventSource::idle()
{
    step([] {});
}

void ScriptedEventSource::dialogKey(UINT virtualKey)
{
    toDialog([=](HWND dialog) {
        // One press is posted, with its character, and no release follows.
        postInput(dialog, WM_KEYDOWN, virtualKey, 1, characterForVirtualKey(virtualKey, false));
    });
}

void ScriptedEventSource::dialogButton(int id)
{
    // The zero high word is BN_CLICKED, so this reads as a click on the button with that id.
    toDialog([=](HWND dialog) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
}

void ScriptedEventSource::dialogCloseBox()
{
    toDialog([](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); });
}

void ScriptedEventSource::poll()
{
    if (!steps_.empty())
        runNext();
}

void ScriptedEventSource::wait()
{
    // Work already pending is left to be handled before any step is taken. The loop is needed
    // because a step may produce no work, as idle() does.
    while (!hasPendingWork()) {
        if (steps_.empty()) {
            // Nothing will ever arrive: end the loop rather than hang.
            ranDry_ = true;
            // The quit message is itself what lets the waiting fetch return, with an exit code
            // that marks the dry script.
            PostQuitMessage(kRanDryExitCode);
            return;
        }
        runNext();
    }
}

void ScriptedEventSource::createWindow(HWND window)
{
    // A window may have no class record, and then counts as having no menu bar.
    const int menuBar = window->windowClass && window->windowClass->hasMenu ? kMenuBar : 0;
    const int width = window->outerWidth - 2 * kBorder;
    const int height = window->outerHeight - kCaption - 2 * kBorder - menuBar;
    // Clamped at 0 for windows smaller than their frame.
    window->client = RECT{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

void ScriptedEventSource::showWindow(HWND window, int showCommand)
{
    if (showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE) {
        clientResized(window, 0, 0, SIZE_MINIMIZED, false);
    } else if (showCommand != SW_HIDE && window->sizeType == SIZE_MINIMIZED) {
        // The client size is recomputed on a copy, so the real record still has its old client
        // size when clientResized is called with the new one.
        HWND__ restored = *window;
        createWindow(&restored);
        clientResized(window, restored.client.right, restored.client.bottom, SIZE_RESTORED, false);
    }
}

void ScriptedEventSource::destroyWindow(HWND) {}

void ScriptedEventSource::createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                                       const std::vector<HICON>& icons)
{
    dialog->client = RECT{0, 0, dialogUnitsToPixelsX(dialogTemplate.cx, kDialogBaseUnits),
                          dialogUnitsToPixelsY(dialogTemplate.cy, kDialogBaseUnits)};
    // The outer size is built from the client rectangle just set, so these lines must follow it.
    dialog->outerWidth = dialog->client.right + 2 * kBorder;
    dialog->outerHeight = dialog->client.bottom + kCaption + 2 * kBorder;
    dialogs_.push_back({dialog, dialog->owner, dialogTemplate.caption, dialog->client, icons});
}

void ScriptedEventSource::activateWindow(HWND window)
{
    activations_.push_back(window);
}

int ScriptedEventSource::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    messageBoxes_.push_back({owner, text, caption, type});
    // Also on stderr, for a test that watches a process end after the box.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // The answer comes without running any step, so the script does not advance during the box.
    return IDOK;
}

void ScriptedEventSource::openMenu(HWND window, int index)
{
    openedMenus_.emplace_back(window, index);
}

void ScriptedEventSource::beep()
{
    ++beeps_;
}

std::unique_ptr<GlSurface> ScriptedEventSource::createSurface(HWND)
{
    // The maker is not told which window asks; until one is set there is no surface.
    return surfaces_ ? surfaces_() : nullptr;
}

ScriptedEventSource& useScriptedEventSource()
{
    // The old source goes first, while the records it refers to still exist.
    installEventSource(std::make_unique<ScriptedEventSource>());
    // These resets run with an empty interim source installed, so nothing they call reaches the
    // old one.
    resetDialogs();
    resetQueue();
    resetRegistry();
    // A second new source replaces the interim one, so anything recorded during the resets is
    // dropped. The cast holds because the object installed is the one made here.
    return static_cast<ScriptedEventSource&>(installEventSource(std::make_unique<ScriptedEventSource>()));
}

}  // namespace platform
