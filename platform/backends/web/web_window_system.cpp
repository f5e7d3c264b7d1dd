/*
 * Carries the model's window calls to JavaScript in the page and the page's queued events back to
 * the model. Most overrides turn the HWND into a number, pass texts as UTF-8 or JSON and call one
 * of the EM_JS functions below. In the other direction poll and wait empty the page's queue
 * through takeEvents, which hands the events to input_. Creating a window or a dialog ends by
 * reading back the sizes the page gave it, so the model has them before the call returns. Only
 * waiting for an event and showing a message box suspend the program here.
 */
#include "platform/backends/web/web_window_system.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/api/win32_functions.h"
#include "platform/backends/web/page_description.h"
#include "platform/backends/web/page_input.h"
#include "platform/backends/web/web_surface.h"
#include "platform/model/window_input.h"
#include "platform/system/diagnostics.h"

// The page's side of each call is in web_page.js, under Module.kelvarinPage.
// HWNDs cross as numbers; the page never looks behind them.

EM_JS(void, pageCreateWindow,
      (int window, const char* title, const char* menu, int outerWidth, int outerHeight,
       int minWidth, int minHeight, double scale),
      {
          Module.kelvarinPage.createWindow(window, UTF8ToString(title),
                                           JSON.parse(UTF8ToString(menu)), outerWidth, outerHeight,
                                           minWidth, minHeight, scale);
      });
EM_JS(double, pageDevicePixelRatio, (), { return window.devicePixelRatio || 1; });
// HEAPU32 counts in 32-bit words, hence the shift: byte address 4096 is index 1024, and a 16x16
// icon covers 256 elements from there. subarray gives a view of the program's memory, not a copy,
// so it is good only while the icon's pixels stay where they are.
EM_JS(void, pageWindowIcon, (int window, const unsigned* argb, int width, int height), {
    Module.kelvarinPage.setIcon(window, HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height),
                                width, height);
});
EM_JS(void, pageShowWindow, (int window, int shown),
      { Module.kelvarinPage.showWindow(window, shown); });
EM_JS(void, pageDestroyWindow, (int window), { Module.kelvarinPage.destroyWindow(window); });
EM_JS(void, pageCreateDialog, (int dialog, int owner, const char* description),
      { Module.kelvarinPage.createDialog(dialog, owner, JSON.parse(UTF8ToString(description))); });
EM_JS(void, pageDialogIcon, (int dialog, int control, const unsigned* argb, int width, int height),
      {
          Module.kelvarinPage.setDialogIcon(
              dialog, control, HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height), width,
              height);
      });
EM_JS(void, pageActivateWindow, (int window), { Module.kelvarinPage.activateWindow(window); });
EM_JS(void, pageOpenMenu, (int window, int index),
      { Module.kelvarinPage.openMenu(window, index); });
EM_JS(void, pageBeep, (), { Module.kelvarinPage.beep(); });
EM_JS(void, pageDescribePicture, (int window, const char* text, int moving),
      { Module.kelvarinPage.describePicture(window, UTF8ToString(text), moving != 0); });
// Writes four ints, so `sizes` must have room for four.
EM_JS(void, pageLaidOutSize, (int window, int* sizes), {
    const s = Module.kelvarinPage.laidOutSize(window);
    for (let i = 0; i < 4; i++)
        HEAP32[(sizes >> 2) + i] = s[i];
});
EM_JS(void, pageEnded, (int exitCode), { Module.kelvarinPage.programEnded(exitCode); });

// The next queued event into `fields` (kind, window, a..f) and its two texts;
// 0 when the queue is empty.
EM_JS(int, pageTakeEvent, (int* fields, char* code, char* key, int textSize), {
    const e = Module.kelvarinPage.takeEvent();
    if (!e)
        return 0;
    const values = [ e.kind, e.window, e.a | 0, e.b | 0, e.c | 0, e.d | 0, e.e | 0, e.f | 0 ];
    for (let i = 0; i < values.length; i++)
        HEAP32[(fields >> 2) + i] = values[i];
    stringToUTF8(e.code || "", code, textSize);
    stringToUTF8(e.key || "", key, textSize);
    return 1;
});

// Asyncify unwinds the C++ stack until the promise resolves, which lets the browser run the
// handlers that queue events. A loop that merely polled would never give them a turn.
EM_ASYNC_JS(void, pageWaitForEvent, (), { await Module.kelvarinPage.eventArrived(); });

// The texts become JavaScript strings before the await, and the number the promise resolves to is
// the return value.
EM_ASYNC_JS(int, pageMessageBox,
            (int owner, const char* text, const char* caption, const char* reason, int okCancel), {
                return await Module.kelvarinPage.messageBox(owner, UTF8ToString(text),
                                                            UTF8ToString(caption),
                                                            UTF8ToString(reason), okCancel != 0);
            });

namespace platform::web {
namespace {

using namespace window;

// The low four bits hold the set of buttons, the icon flags lie above them: 0x11, OK and Cancel
// with an error icon, masks to 0x01.
constexpr UINT kMessageBoxTypeMask = 0x0F;
constexpr UINT kOkCancel = 0x01;  // MB_OKCANCEL
// Bytes for each event text with its terminating null; stringToUTF8 cuts anything beyond 63 bytes.
constexpr int kTextSize = 64;
// The page's dialog font: 8-point text at 96 dpi.
constexpr DialogBaseUnits kDialogBaseUnits{6, 13};

// Goes through intptr_t, as a pointer cannot be cast directly to an int that may be narrower.
// windowOf reverses it, and a null window crosses as 0.
int handle(HWND window)
{
    return int(reinterpret_cast<intptr_t>(window));
}

HWND windowOf(int handle)
{
    return reinterpret_cast<HWND>(intptr_t(handle));
}

// The page reads width * height words from the bare pointer, so the pixel count must match
// exactly: a 32x32 icon needs 1024 entries, and fewer would be read past their end. A null or
// mismatched icon sends nothing.
void showIcon(HWND window, const HICON__* icon)
{
    if (icon && icon->width > 0 && icon->argb.size() == size_t(icon->width) * size_t(icon->height))
        pageWindowIcon(handle(window), icon->argb.data(), icon->width, icon->height);
}

class WebWindowSystem : public WindowSystem {
public:
    // The program reads its scale once, at start-up; a later zoom changes
    // the canvas's pixels, not the program's sizes.
    WebWindowSystem() : scale_(pageDevicePixelRatio() > 0 ? pageDevicePixelRatio() : 1.0) {}

    void poll() override { takeEvents(); }

    void wait() override
    {
        // Events already queued are handled without sleeping.
        if (takeEvents())
            return;
        pageWaitForEvent();
        // What woke the program is still in the page's queue and has to be fetched. Events for
        // dead windows are dropped, so wait can return with nothing delivered.
        takeEvents();
    }

    void createWindow(HWND window) override
    {
        const WindowFacts w = windowFacts(window);
        if (!w.alive)
            return;
        // The page always parses this text, so a window without a menu sends an empty JSON array;
        // an empty string would make JSON.parse throw.
        const std::string menu =
            w.hasMenuBar && w.menu ? menuBarJson(*w.menu, programAccelerators()) : "[]";
        pageCreateWindow(handle(window), w.title.c_str(), menu.c_str(), w.outerWidth, w.outerHeight,
                         int(w.minTrackSize.x), int(w.minTrackSize.y), scale_);
        // The icon and the sizes refer to the page's window, so both steps come after
        // pageCreateWindow.
        showIcon(window, w.smallIcon ? w.smallIcon : w.icon);
        reportLaidOutSize(window);
    }

    void showWindow(HWND window, int showCommand) override
    {
        // Every command but SW_HIDE shows the window.
        pageShowWindow(handle(window), showCommand != SW_HIDE);
    }

    void destroyWindow(HWND window) override { pageDestroyWindow(handle(window)); }

    void createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                      const std::vector<HICON>& icons) override
    {
        const WindowFacts facts = windowFacts(dialog);
        // The temporary JSON string lives until the end of this statement, which is enough because
        // the page's side parses it before the call returns.
        pageCreateDialog(handle(dialog), handle(facts.owner),
                         dialogJson(dialogTemplate, kDialogBaseUnits).c_str());
        // The position in `icons` is the control number the page gets, so null entries keep their
        // place: in {null, icon} the icon goes to control 1.
        for (size_t i = 0; i < icons.size(); ++i) {
            const HICON__* icon = icons[i];
            if (icon && icon->width > 0 &&
                icon->argb.size() == size_t(icon->width) * size_t(icon->height))
                pageDialogIcon(handle(dialog), int(i), icon->argb.data(), icon->width,
                               icon->height);
        }
        reportLaidOutSize(dialog);
    }

    void activateWindow(HWND window) override { pageActivateWindow(handle(window)); }

    int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override
    {
        // Also on the console, and the box shows the platform's reason for
        // the call that failed last beneath the program's words, as the
        // desktop builds write both to stderr.
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
        // Copied before clearFailure, since the box still has to show it; cleared afterwards so
        // that the next box does not repeat it.
        const std::string reason = lastFailure();
        if (!reason.empty())
            std::fprintf(stderr, "kelvarin: %s\n", reason.c_str());
        clearFailure();
        const bool okCancel = (type & kMessageBoxTypeMask) == kOkCancel;
        return pageMessageBox(handle(owner), text ? text : "", caption ? caption : "Error",
                              reason.c_str(), okCancel);
    }

    // Device pixels per CSS pixel, which are the page's 96-dpi pixels.
    double displayScale(HWND) override { return scale_; }

    void openMenu(HWND window, int index) override { pageOpenMenu(handle(window), index); }
    void beep() override { pageBeep(); }

    std::unique_ptr<GlSurface> createSurface(HWND window) override
    {
        return createPictureSurface(handle(window));
    }

    void describePicture(HWND window, const PictureDescription& description) override
    {
        pageDescribePicture(handle(window), description.text.c_str(), description.moving);
    }

private:
    // The sizes the page laid the window out at, in device pixels.
    static void reportLaidOutSize(HWND window)
    {
        int sizes[4] = {0, 0, 0, 0};
        pageLaidOutSize(handle(window), sizes);
        // The page's array has the client size first, in 0 and 1, and the outer size in 2 and 3.
        inputOuterSize(window, sizes[2], sizes[3]);
        inputInitialClientSize(window, sizes[0], sizes[1]);
    }

    // Hands every queued event to the model; whether there was one.
    bool takeEvents()
    {
        bool any = false;
        int fields[8];
        char code[kTextSize];
        char key[kTextSize];
        while (pageTakeEvent(fields, code, key, kTextSize)) {
            any = true;
            PageEvent event;
            // A plain cast: the numbers the page sends as kinds must agree with the values of
            // PageEventKind.
            event.kind = PageEventKind(fields[0]);
            event.window = windowOf(fields[1]);
            event.a = fields[2];
            event.b = fields[3];
            event.c = fields[4];
            event.d = fields[5];
            event.e = fields[6];
            event.f = fields[7];
            event.code = code;
            event.key = key;
            // An event can wait in the queue while its window is destroyed, and is then dropped. A
            // blur is delivered even so.
            if (event.kind == PageEventKind::blur || windowFacts(event.window).alive)
                input_.deliver(event);
        }
        // True also when every event was dropped; wait then returns to its caller instead of
        // sleeping.
        return any;
    }

    // Fixed for the object's life, so the scale given to the page with each window and the one
    // displayScale reports agree.
    const double scale_;
    PageInput input_;
};

}  // namespace

std::unique_ptr<WindowSystem> createWebWindowSystem()
{
    return std::make_unique<WebWindowSystem>();
}

void reportProgramEnded(int exitCode)
{
    pageEnded(exitCode);
}

}  // namespace platform::web
