// The registry of window classes and window records, and the layer's reset.
#include "platform/model/window_records.h"

#include <strings.h>

#include "platform/model/keyboard_translation.h"
#include "platform/model/message_queue.h"
#include "platform/model/modal_dialog.h"
#include "platform/model/mouse_buttons.h"
#include "platform/model/picture_description.h"
#include "platform/model/window_layer.h"

namespace platform::window {
namespace {

// Owns the class and window records in one function-local registry, which the lookups, the
// creation of records and the reset all share. A class atom is this base plus the class's position
// in the list, so classes are only appended, and only a reset removes them. A destroyed window is
// flagged rather than freed, which lets a stale handle be recognised as dead.
constexpr WORD kFirstClassAtom = 0xC000;

struct Registry {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<HWND__>> windows;  // live and destroyed
    std::vector<std::unique_ptr<HWND__>> retired;  // from earlier resets
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

const WindowClass* findClass(LPCSTR name)
{
    Registry& r = registry();
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        // Atom 0xC001 gives index 1, the second class registered. A value below the base wraps
        // round to a huge index and fails the bounds check.
        const size_t index = size_t(reinterpret_cast<uintptr_t>(name)) - kFirstClassAtom;
        return index < r.classes.size() ? r.classes[index].get() : nullptr;
    }
    for (const auto& c : r.classes) {
        if (strcasecmp(c->name.c_str(), name) == 0)
            return c.get();
    }
    return nullptr;
}

HWND__* liveWindow(HWND window)
{
    if (!window)
        return nullptr;
    // The handle is only compared with known addresses and not dereferenced, so an arbitrary value
    // is simply not found.
    for (const auto& w : registry().windows) {
        if (w.get() == window)
            return w->destroyed ? nullptr : w.get();
    }
    return nullptr;
}

std::vector<HWND> liveWindows()
{
    std::vector<HWND> result;
    for (const auto& w : registry().windows) {
        if (!w->destroyed)
            result.push_back(w.get());
    }
    return result;
}

HWND newWindowRecord()
{
    // Each record is allocated on its own, so its address, which is the handle, stays the same
    // when the vector grows.
    registry().windows.push_back(std::make_unique<HWND__>());
    return registry().windows.back().get();
}

void markDestroyed(HWND window)
{
    window->destroyed = true;
    window->invalid = false;
}

void resetRegistry()
{
    Registry& r = registry();
    r.classes.clear();
    for (auto& w : r.windows) {
        w->destroyed = true;
        // Moving the owner keeps the record's address reserved, so a later window cannot receive
        // the same handle value.
        r.retired.push_back(std::move(w));
    }
    r.windows.clear();
}

WORD addClass(const WNDCLASSEXA* info, const MenuTemplate* menu)
{
    if (!info || !info->lpszClassName || !info->lpfnWndProc)
        return 0;
    // The name check ignores case, as findClass does: "Main" is refused with 0 once "MAIN" is
    // registered.
    if (!IS_INTRESOURCE(info->lpszClassName) && findClass(info->lpszClassName))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = IS_INTRESOURCE(info->lpszClassName) ? std::string() : info->lpszClassName;
    c->info = *info;
    // The struct copy took the caller's pointers, which may not outlive the call; the name and the
    // menu are kept as copies instead.
    c->info.lpszClassName = nullptr;
    c->info.lpszMenuName = nullptr;
    c->hasMenu = menu != nullptr;
    if (menu)
        c->menu = *menu;
    Registry& r = registry();
    r.classes.push_back(std::move(c));
    // The size is read after the push, so the first class gets 0xC000.
    return WORD(kFirstClassAtom + r.classes.size() - 1);
}

}  // namespace platform::window

void platform::resetWindowLayer()
{
    window::resetDialogs();
    window::resetQueue();
    window::resetKeyboard();
    window::resetMouseButtons();
    window::resetRegistry();
    window::resetPictureDescriptions();
}

WORD platform::registerWindowClass(const WNDCLASSEXA* windowClass, const MenuTemplate* menu)
{
    return window::addClass(windowClass, menu);
}
