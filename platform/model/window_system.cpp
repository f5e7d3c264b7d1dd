// The installed window system, and WindowFacts and native objects of the records.
#include "platform/model/window_system.h"

#include <cstdio>
#include <cstdlib>

#include "platform/model/window_records.h"

namespace platform::window {
namespace {

// Holds the single installed window system and passes record data to it. The accessor ends the
// process when nothing is installed, so installation must come before other use of the layer.
// Facts and native pointers are looked up through liveWindow, so a dead handle yields empty facts
// or null, and setting a native object on it does nothing.
std::unique_ptr<WindowSystem>& installed()
{
    static std::unique_ptr<WindowSystem> system;
    return system;
}

}  // namespace

WindowSystem& windowSystem()
{
    if (!installed()) {
        std::fputs("kelvarin: the window layer was used before a window system was installed\n",
                   stderr);
        std::abort();
    }
    return *installed();
}

WindowSystem* installWindowSystem(std::unique_ptr<WindowSystem> system)
{
    // The old system's destructor runs while the slot is empty, so two systems are not installed
    // side by side.
    installed().reset();
    installed() = std::move(system);
    return installed().get();
}

WindowFacts windowFacts(HWND window)
{
    const HWND__* w = liveWindow(window);
    if (!w)
        return WindowFacts{};
    WindowFacts facts;
    facts.alive = true;
    facts.owner = w->owner;
    facts.title = w->title;
    facts.outerWidth = w->outerWidth;
    facts.outerHeight = w->outerHeight;
    facts.minTrackSize = w->minTrackSize;
    facts.client = w->client;
    facts.sizeType = w->sizeType;
    // A dialog has no class, so its class name, icons, cursor and menu keep their empty defaults.
    if (const WindowClass* c = w->windowClass) {
        facts.className = c->name;
        facts.icon = c->info.hIcon;
        facts.smallIcon = c->info.hIconSm;
        facts.cursor = c->info.hCursor;
        facts.hasMenuBar = c->hasMenu;
        facts.menu = c->hasMenu ? &c->menu : nullptr;
    }
    return facts;
}

void setNativeWindow(HWND window, void* native)
{
    if (HWND__* w = liveWindow(window))
        w->native = native;
}

void* nativeWindow(HWND window)
{
    const HWND__* w = liveWindow(window);
    return w ? w->native : nullptr;
}

}  // namespace platform::window
