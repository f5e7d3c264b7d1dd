// What the message model needs from a window system: native windows, dialogs,
// menus, message boxes and GL surfaces for its records, and the events that
// the window system reports through window_input.h. The program's start-up
// installs the Qt one (platform/entry/); tests install the scripted one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"
#include "platform/gl/gl_surface.h"
#include "platform/model/picture_description.h"
#include "platform/resources/resource_records.h"

namespace platform::window {

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Take in whatever has arrived, without blocking.
    virtual void poll() = 0;
    // Block until something arrives that may give the queue work; the fetch
    // that called it looks at the queue again afterwards.
    virtual void wait() = 0;

    // A native top-level window for a new record. Its outer size, minimum
    // tracking size, title and class are in windowFacts already; the window
    // system reports the client size (inputInitialClientSize).
    virtual void createWindow(HWND window) = 0;
    virtual void showWindow(HWND window, int showCommand) = 0;
    virtual void destroyWindow(HWND window) = 0;

    // A dialog for a record that already has its owner and caption; the
    // window system reports its client and outer size. `icons` runs parallel
    // to the template's controls.
    virtual void createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                              const std::vector<HICON>& icons) = 0;
    // The window gets the keyboard again, e.g. an owner after its dialog.
    virtual void activateWindow(HWND window) = 0;

    virtual int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) = 0;
    // Opens top-level menu `index` of the window's menu bar; -1 puts the bar
    // in keyboard mode (first title highlighted, no menu open), as F10 does.
    virtual void openMenu(HWND window, int index) = 0;
    virtual void beep() = 0;

    // The drawable behind the window's client area; null when there is none.
    virtual std::unique_ptr<GlSurface> createSurface(HWND window) = 0;

    // What the window's picture now shows, for assistive technology; told
    // only when it changes (picture_description.h).
    virtual void describePicture(HWND window, const PictureDescription& description) = 0;

    // Device pixels per 96-dpi pixel on the screen the window is on (null:
    // the screen new windows open on), what GetDeviceCaps reports as
    // LOGPIXELSX and LOGPIXELSY over 96. One where the window system scales
    // nothing.
    virtual double displayScale(HWND window)
    {
        (void)window;
        return 1.0;
    }
};

// The installed window system. Using the window layer before one is
// installed is a fault of the caller: it ends the process with a message.
WindowSystem& windowSystem();
// Installs a window system (null: none) and returns it; the previous one is
// destroyed first.
WindowSystem* installWindowSystem(std::unique_ptr<WindowSystem> system);

// All a window system reads of a window's record and its class, a copy
// taken when asked; it changes the record only through window_input.h.
// `alive` is false for a window that is gone (everything else is empty then).
struct WindowFacts {
    bool alive = false;
    HWND owner = nullptr;
    std::string title;
    int outerWidth = 0;  // frame, caption and menu bar included
    int outerHeight = 0;
    // The least outer size the user may size the window to (none when 0).
    POINT minTrackSize{0, 0};
    RECT client{0, 0, 0, 0};
    UINT sizeType = SIZE_RESTORED;  // the last WM_SIZE's wParam
    // Of the window's class; empty for a dialog, which has none.
    std::string className;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    bool hasMenuBar = false;
    // The class's menu bar while hasMenuBar; the class keeps it, and classes
    // live as long as the process.
    const MenuTemplate* menu = nullptr;
};
WindowFacts windowFacts(HWND window);

// The window system's own object behind a record, which the model keeps for
// it and never looks into; null for a window that is gone.
void setNativeWindow(HWND window, void* native);
void* nativeWindow(HWND window);

}  // namespace platform::window
