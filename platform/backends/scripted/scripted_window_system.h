// A window system with no display, for tests: the test queues steps (input,
// sizes, exposes, the close box, menu commands, dialog actions) and the
// message model takes them one at a time as it fetches, so paints fall
// between steps as they would between a user's actions.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/model/dialog_units.h"
#include "platform/model/window_input.h"
#include "platform/model/window_system.h"

namespace platform {

class ScriptedWindowSystem : public window::WindowSystem {
public:
    // The frame the scripted windows have: client = outer minus these.
    static constexpr int kBorder = 8;
    static constexpr int kCaption = 23;
    static constexpr int kMenuBar = 20;
    static constexpr window::DialogBaseUnits kDialogBaseUnits{6, 13};
    // The quit code posted when a fetch waits on an exhausted script.
    static constexpr int kRanDryExitCode = -1;
    static constexpr unsigned kDerivedCharacter = window::kUsKeyboardCharacter;

    using Button = window::MouseButton;

    // Modifiers held with a key or a button, as window systems report them.
    static constexpr unsigned kAlt = window::kModifierAlt;
    static constexpr unsigned kShift = window::kModifierShift;
    static constexpr unsigned kControl = window::kModifierControl;

    // Steps aimed at a null window go to the first top-level window alive
    // when they are taken. Keys are reported as a keyboard does (a press,
    // its auto-repeats, a release, with the modifiers held); the message
    // model makes the messages.
    //
    // A key pressed and held: the press and `repeats` auto-repeats, each a
    // step. The character is what the key produces (by default that of the
    // key alone, US layout).
    void keyDown(HWND window, UINT virtualKey, int repeats = 0,
                 unsigned character = kDerivedCharacter, unsigned modifiers = 0);
    void keyUp(HWND window, UINT virtualKey, unsigned modifiers = 0);
    // What a window system hands over at once after the program was busy
    // while a key was held: `repeats` auto-repeats, then the key's release
    // if `released`, all in one step.
    void repeatBurst(HWND window, UINT virtualKey, int repeats, bool released);
    void character(HWND window, unsigned character);
    // A button pressed or released at (x, y) in client pixels, as a pointer
    // reports it; the model keeps which buttons are held.
    void buttonDown(HWND window, Button button, int x = 0, int y = 0, unsigned modifiers = 0);
    void buttonUp(HWND window, Button button, int x = 0, int y = 0, unsigned modifiers = 0);
    // The user drags the frame to this client size.
    void resize(HWND window, int clientWidth, int clientHeight);
    void expose(HWND window);
    void closeBox(HWND window);
    void menuCommand(HWND window, UINT id);
    // A step in which nothing happens: a poll that takes it finds nothing new.
    void idle();
    // A step that runs `action` when it is taken, e.g. to look at the
    // program's state between two fetches.
    void call(std::function<void()> action);
    // Runs before every step is taken, e.g. to check the program's state
    // between any two steps or to queue the next ones.
    void beforeEachStep(std::function<void()> observer) { beforeEachStep_ = std::move(observer); }
    // Aimed at the innermost dialog open when the step is taken; a dialog
    // key is pressed and released in one step.
    void dialogKey(UINT virtualKey);
    void dialogButton(int id);
    void dialogCloseBox();

    // What windows' device contexts draw into. Until a test chooses (this
    // or useOffscreenSurfaces), windows have no drawable and GetDC fails.
    void useSurfaces(std::function<std::unique_ptr<GlSurface>()> maker)
    {
        surfaces_ = [maker](HWND) { return maker(); };
    }
    // An offscreen drawable of the window's client size.
    void useOffscreenSurfaces();

    // The user minimises the window, or brings it back at its size before.
    void minimise(HWND window);
    void restore(HWND window);

    // What GetDeviceCaps reports over 96 dpi; 1 until set.
    void setDisplayScale(double scale) { displayScale_ = scale; }

    size_t pendingSteps() const { return steps_.size(); }
    bool ranDry() const { return ranDry_; }
    // Steps that found no window to act on (e.g. a dialog step with no dialog).
    int missedSteps() const { return missedSteps_; }

    // Message boxes are answered with IDOK at once and also written to
    // stderr as "caption: text".
    struct MessageBoxCall {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };
    struct DialogShown {
        HWND dialog;
        HWND owner;
        std::string caption;
        RECT client;
        std::vector<HICON> icons;
    };
    const std::vector<MessageBoxCall>& messageBoxes() const { return messageBoxes_; }
    const std::vector<DialogShown>& dialogs() const { return dialogs_; }
    const std::vector<std::pair<HWND, int>>& openedMenus() const { return openedMenus_; }
    const std::vector<HWND>& activations() const { return activations_; }
    // Every description of a picture the window system was told, in order.
    const std::vector<std::pair<HWND, window::PictureDescription>>& describedPictures() const
    {
        return describedPictures_;
    }
    int beeps() const { return beeps_; }

    void poll() override;
    void wait() override;
    void createWindow(HWND window) override;
    void showWindow(HWND window, int showCommand) override;
    void destroyWindow(HWND window) override;
    void createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                      const std::vector<HICON>& icons) override;
    void activateWindow(HWND window) override;
    int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override;
    void openMenu(HWND window, int index) override;
    void beep() override;
    std::unique_ptr<GlSurface> createSurface(HWND window) override;
    void describePicture(HWND window, const window::PictureDescription& description) override;
    double displayScale(HWND window) override;

private:
    void step(std::function<void()> action);
    void toDialog(std::function<void(HWND)> action);
    void runNext();
    HWND target(HWND window) const;
    void key(HWND window, UINT virtualKey, window::KeyAction action, unsigned character,
             unsigned modifiers);

    std::deque<std::function<void()>> steps_;
    std::function<void()> beforeEachStep_;
    bool ranDry_ = false;
    std::vector<HWND> topLevels_;    // in creation order, until destroyed
    std::vector<HWND> openDialogs_;  // innermost last
    int missedSteps_ = 0;
    std::vector<MessageBoxCall> messageBoxes_;
    std::vector<DialogShown> dialogs_;
    std::vector<std::pair<HWND, int>> openedMenus_;
    std::vector<HWND> activations_;
    std::vector<std::pair<HWND, window::PictureDescription>> describedPictures_;
    int beeps_ = 0;
    double displayScale_ = 1.0;
    std::function<std::unique_ptr<GlSurface>(HWND)> surfaces_;
};

}  // namespace platform
