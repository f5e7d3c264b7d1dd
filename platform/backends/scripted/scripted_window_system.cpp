// The scripted window system's steps, each reported to the model when a poll takes it.
#include "platform/backends/scripted/scripted_window_system.h"

#include <algorithm>
#include <cstdio>

#include "platform/model/window_input.h"
#include "platform/model/window_system.h"

namespace platform {

using namespace window;

namespace {

// What the scripted frame leaves of a window's outer size.
POINT clientSizeOf(const WindowFacts& window)
{
    // The client area is the outer size less a border on both sides, the caption and, when there
    // is one, the menu bar.
    const int menuBar = window.hasMenuBar ? ScriptedWindowSystem::kMenuBar : 0;
    const int width = window.outerWidth - 2 * ScriptedWindowSystem::kBorder;
    const int height = window.outerHeight - ScriptedWindowSystem::kCaption -
                       2 * ScriptedWindowSystem::kBorder - menuBar;
    // A window smaller than its own frame gets a client area of 0, not a negative one.
    return POINT{width > 0 ? width : 0, height > 0 ? height : 0};
}

// Removes every entry equal to the window; one that is not in the list leaves it as it was.
void forget(std::vector<HWND>* windows, HWND window)
{
    windows->erase(std::remove(windows->begin(), windows->end(), window), windows->end());
}

}  // namespace

// A step aimed at no window in particular goes to the first top-level window
// alive when the step is taken, so a script can be queued before the window
// it drives exists.
HWND ScriptedWindowSystem::target(HWND window) const
{
    if (window)
        return window;
    return topLevels_.empty() ? nullptr : topLevels_.front();
}

void ScriptedWindowSystem::step(std::function<void()> action)
{
    // Steps run in the order they were queued, one for each poll or wait that finds any.
    steps_.push_back(std::move(action));
}

// The dialog is picked when the step is taken, not when it is queued: the most recently created
// one still open. With none open the step does nothing and counts as missed.
void ScriptedWindowSystem::toDialog(std::function<void(HWND)> action)
{
    step([this, action] {
        if (!openDialogs_.empty())
            action(openDialogs_.back());
        else
            ++missedSteps_;
    });
}

void ScriptedWindowSystem::call(std::function<void()> action)
{
    step(std::move(action));
}

// The queue must not be empty; poll and wait check that first.
void ScriptedWindowSystem::runNext()
{
    if (beforeEachStep_)
        beforeEachStep_();
    // The step leaves the queue before it runs. An action may queue further steps or lead the
    // program to poll again from inside it, and that nested poll must find the next step, not this
    // one a second time.
    std::function<void()> action = std::move(steps_.front());
    steps_.pop_front();
    action();
}

// Reports at once rather than queuing, so it belongs inside a step; the target is then looked up
// as the step runs.
void ScriptedWindowSystem::key(HWND window, UINT virtualKey, KeyAction action, unsigned character,
                               unsigned modifiers)
{
    KeyReport report;
    report.virtualKey = virtualKey;
    report.action = action;
    report.modifiers = modifiers;
    report.character = character;
    inputKey(target(window), report);
}

void ScriptedWindowSystem::keyDown(HWND window, UINT virtualKey, int repeats, unsigned character,
                                   unsigned modifiers)
{
    // Each report is a step of its own: repeats = 2 queues a press and two repeats, taken by three
    // polls. With repeats = 0 only the press is queued.
    for (int i = 0; i <= repeats; ++i) {
        const KeyAction action = i == 0 ? KeyAction::press : KeyAction::repeat;
        step([=] { key(window, virtualKey, action, character, modifiers); });
    }
}

void ScriptedWindowSystem::keyUp(HWND window, UINT virtualKey, unsigned modifiers)
{
    step([=] { key(window, virtualKey, KeyAction::release, 0, modifiers); });
}

// Unlike keyDown, the whole burst is one step, so all its repeats, and the release if asked for,
// reach the model within a single poll. No press is reported here.
void ScriptedWindowSystem::repeatBurst(HWND window, UINT virtualKey, int repeats, bool released)
{
    step([=] {
        for (int i = 0; i < repeats; ++i)
            key(window, virtualKey, KeyAction::repeat, kDerivedCharacter, 0);
        if (released)
            key(window, virtualKey, KeyAction::release, 0, 0);
    });
}

void ScriptedWindowSystem::character(HWND window, unsigned character)
{
    step([=] { inputCharacter(target(window), character); });
}

void ScriptedWindowSystem::buttonDown(HWND window, Button button, int x, int y, unsigned modifiers)
{
    step([=] { inputButton(target(window), ButtonReport{button, true, x, y, modifiers}); });
}

void ScriptedWindowSystem::buttonUp(HWND window, Button button, int x, int y, unsigned modifiers)
{
    step([=] { inputButton(target(window), ButtonReport{button, false, x, y, modifiers}); });
}

void ScriptedWindowSystem::resize(HWND window, int clientWidth, int clientHeight)
{
    step([=] {
        const HWND w = target(window);
        const WindowFacts facts = windowFacts(w);
        if (!facts.alive) {
            ++missedSteps_;
            return;
        }
        // The frame keeps its thickness, as the outer size changes by the same amount as the
        // client area: outer width 820 over a client width of 800, resized to 1000, gives 820 +
        // 1000 - 800 = 1020.
        inputOuterSize(w, facts.outerWidth + clientWidth - facts.client.right,
                       facts.outerHeight + clientHeight - facts.client.bottom);
        inputClientSize(w, clientWidth, clientHeight, SIZE_RESTORED, true);
    });
}

void ScriptedWindowSystem::minimise(HWND window)
{
    // Only the client size is reported as 0 by 0. The outer size is not reported, as restore works
    // out the client area from it again.
    step([=] { inputClientSize(target(window), 0, 0, SIZE_MINIMIZED, false); });
}

void ScriptedWindowSystem::restore(HWND window)
{
    step([=] {
        const HWND w = target(window);
        const POINT client = clientSizeOf(windowFacts(w));
        inputClientSize(w, client.x, client.y, SIZE_RESTORED, false);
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
    // An empty step uses up one poll, giving the program a turn without input, and keeps a wait
    // from finding the queue empty.
    step([] {});
}

void ScriptedWindowSystem::dialogKey(UINT virtualKey)
{
    // Press and release go to the same dialog within one step, even if the press makes the program
    // open another.
    toDialog([=](HWND dialog) {
        key(dialog, virtualKey, KeyAction::press, kDerivedCharacter, 0);
        key(dialog, virtualKey, KeyAction::release, 0, 0);
    });
}

void ScriptedWindowSystem::dialogButton(int id)
{
    // Only the lack of an open dialog counts as missed here; the result of the command is not
    // counted, unlike in menuCommand.
    toDialog([=](HWND dialog) { inputCommand(dialog, id); });
}

void ScriptedWindowSystem::dialogCloseBox()
{
    toDialog([](HWND dialog) { inputCloseRequest(dialog); });
}

// Takes at most one step. An empty queue is no event here, while in wait it ends the input.
void ScriptedWindowSystem::poll()
{
    if (!steps_.empty())
        runNext();
}

// The fetch that waits looks at the queue again after each step.
void ScriptedWindowSystem::wait()
{
    if (steps_.empty()) {
        // Nothing will ever arrive: end the loop rather than hang.
        ranDry_ = true;
        inputEndOfInput(kRanDryExitCode);
        return;
    }
    runNext();
}

void ScriptedWindowSystem::createWindow(HWND window)
{
    const WindowFacts facts = windowFacts(window);
    // Owned windows stay out of the list, so a step without a window never falls to one of them.
    // Creation order is kept, which makes the front the oldest still alive.
    if (!facts.owner)
        topLevels_.push_back(window);
    const POINT client = clientSizeOf(facts);
    inputInitialClientSize(window, client.x, client.y);
}

void ScriptedWindowSystem::showWindow(HWND window, int showCommand)
{
    const WindowFacts facts = windowFacts(window);
    if (showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE) {
        inputClientSize(window, 0, 0, SIZE_MINIMIZED, false);
    } else if (showCommand != SW_HIDE && facts.sizeType == SIZE_MINIMIZED) {
        // A size is reported only when the window comes back from being minimised; hiding it, or
        // showing it in another state, reports none.
        const POINT client = clientSizeOf(facts);
        inputClientSize(window, client.x, client.y, SIZE_RESTORED, false);
    }
}

void ScriptedWindowSystem::destroyWindow(HWND window)
{
    // The handle may be in either list. Once a dialog is gone, dialog steps go to the one opened
    // before it.
    forget(&topLevels_, window);
    forget(&openDialogs_, window);
}

void ScriptedWindowSystem::createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                                        const std::vector<HICON>& icons)
{
    // Here the client size comes first, from the template's dialog units, and the frame is added
    // around it, the reverse of createWindow. No menu bar is counted.
    const int width = dialogUnitsToPixelsX(dialogTemplate.cx, kDialogBaseUnits);
    const int height = dialogUnitsToPixelsY(dialogTemplate.cy, kDialogBaseUnits);
    inputInitialClientSize(dialog, width, height);
    inputOuterSize(dialog, width + 2 * kBorder, height + kCaption + 2 * kBorder);
    openDialogs_.push_back(dialog);
    // Read after both sizes are reported, so the record can take the client area from them. The
    // record stays in dialogs_ after the dialog is destroyed; only openDialogs_ drops it.
    const WindowFacts facts = windowFacts(dialog);
    dialogs_.push_back({dialog, facts.owner, dialogTemplate.caption, facts.client, icons});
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
    // The box never waits and takes no step from the script: the answer is IDOK whatever buttons
    // the type asks for.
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

std::unique_ptr<GlSurface> ScriptedWindowSystem::createSurface(HWND window)
{
    // Without a surface factory, such as the one useOffscreenSurfaces sets, there is no surface
    // and the caller gets null.
    return surfaces_ ? surfaces_(window) : nullptr;
}

void ScriptedWindowSystem::describePicture(HWND window,
                                           const window::PictureDescription& description)
{
    describedPictures_.emplace_back(window, description);
}

void ScriptedWindowSystem::useOffscreenSurfaces()
{
    surfaces_ = [](HWND window) {
        // The size is read when a surface is created, not when this is called, and is at least 1
        // by 1: a client area of 0 by 0 still gets a one-pixel surface.
        const RECT client = windowFacts(window).client;
        return createOffscreenSurface(client.right > 1 ? int(client.right) : 1,
                                      client.bottom > 1 ? int(client.bottom) : 1);
    };
}

double ScriptedWindowSystem::displayScale(HWND)
{
    return displayScale_;
}

}  // namespace platform
