/*
 * Keeps one table of mouse sequences and turns it into input and into comparable text. A sequence
 * goes either to the scripted window system through script or to a real X window through the
 * command line xdotool builds. The messages a window then records and the messages the table
 * expects both pass through row, so a test can compare two strings. nameOf decides which recorded
 * messages count as button messages, and the rest are ignored.
 */
#include "tests/platform/model/button_sequences.h"

#include <cstdio>

namespace buttons {
namespace {

using platform::window::kModifierControl;
using platform::window::kModifierShift;
using platform::window::MouseButton;

constexpr MouseButton kLeft = MouseButton::left;
constexpr MouseButton kRight = MouseButton::right;
constexpr unsigned kShift = kModifierShift;
constexpr unsigned kControl = kModifierControl;
// MK_* as Win32 has them.
constexpr WPARAM kL = 0x0001;
constexpr WPARAM kR = 0x0002;
constexpr WPARAM kS = 0x0004;
constexpr WPARAM kC = 0x0008;

// Builds a press for the table. The modifiers are those held during this step, so a sequence with
// Shift has to name it on the release as well.
Step down(MouseButton button, int x, int y, unsigned modifiers = 0)
{
    return {button, true, x, y, modifiers};
}

Step up(MouseButton button, int x, int y, unsigned modifiers = 0)
{
    return {button, false, x, y, modifiers};
}

// Null means "not a button message", and describe and count use it as their filter. A message
// added here therefore also starts to appear in the text and in the count.
const char* nameOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN:
        return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
        return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN:
        return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
        return "WM_MBUTTONUP";
    default:
        return nullptr;
    }
}

// The message must be one that nameOf knows, because a null string for %s is undefined. The
// recorded log is filtered before it gets here, and the table holds only left and right button
// messages.
std::string row(UINT message, WPARAM wParam, int x, int y)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s wParam 0x%02X at (%d, %d)\n", nameOf(message),
                  unsigned(wParam), x, y);
    return text;
}

// X numbers the buttons 1 left, 2 middle and 3 right, so the value of the MouseButton cannot be
// relied on as the number.
int xButtonOf(MouseButton button)
{
    switch (button) {
    case MouseButton::left:
        return 1;
    case MouseButton::middle:
        return 2;
    default:
        return 3;
    }
}

}  // namespace

const std::vector<Sequence>& sequences()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. In the last row wParam goes 0x01, 0x0B, 0x09, 0x00: left, then left with right and
    // Ctrl, then left with Ctrl, then nothing.
    static const std::vector<Sequence> table = {
        {"left",
         {down(kLeft, 20, 30), up(kLeft, 21, 31)},
         {{WM_LBUTTONDOWN, kL, 20, 30}, {WM_LBUTTONUP, 0, 21, 31}}},
        {"right",
         {down(kRight, 40, 50), up(kRight, 40, 50)},
         {{WM_RBUTTONDOWN, kR, 40, 50}, {WM_RBUTTONUP, 0, 40, 50}}},
        // Each message says which buttons are held after it.
        {"left, then right, left released first",
         {down(kLeft, 60, 70), down(kRight, 61, 70), up(kLeft, 62, 70), up(kRight, 63, 70)},
         {{WM_LBUTTONDOWN, kL, 60, 70},
          {WM_RBUTTONDOWN, kL | kR, 61, 70},
          {WM_LBUTTONUP, kR, 62, 70},
          {WM_RBUTTONUP, 0, 63, 70}}},
        {"right, then left, left released first",
         {down(kRight, 80, 90), down(kLeft, 80, 91), up(kLeft, 80, 92), up(kRight, 80, 93)},
         {{WM_RBUTTONDOWN, kR, 80, 90},
          {WM_LBUTTONDOWN, kL | kR, 80, 91},
          {WM_LBUTTONUP, kR, 80, 92},
          {WM_RBUTTONUP, 0, 80, 93}}},
        // The pointer left the client area with the button held: the release
        // still comes, where the pointer is.
        {"left released outside the client area",
         {down(kLeft, 100, 110), up(kLeft, 560, 40)},
         {{WM_LBUTTONDOWN, kL, 100, 110}, {WM_LBUTTONUP, 0, 560, 40}}},
        {"Shift+left",
         {down(kLeft, 120, 130, kShift), up(kLeft, 120, 130, kShift)},
         {{WM_LBUTTONDOWN, kL | kS, 120, 130}, {WM_LBUTTONUP, kS, 120, 130}}},
        {"Ctrl+right",
         {down(kRight, 140, 150, kControl), up(kRight, 140, 150, kControl)},
         {{WM_RBUTTONDOWN, kR | kC, 140, 150}, {WM_RBUTTONUP, kC, 140, 150}}},
        {"left held, Ctrl+right",
         {down(kLeft, 160, 170), down(kRight, 160, 170, kControl), up(kRight, 160, 170, kControl),
          up(kLeft, 160, 170)},
         {{WM_LBUTTONDOWN, kL, 160, 170},
          {WM_RBUTTONDOWN, kL | kR | kC, 160, 170},
          {WM_RBUTTONUP, kL | kC, 160, 170},
          {WM_LBUTTONUP, 0, 160, 170}}},
    };
    return table;
}

// Modifiers are passed along with each button event, so no separate key events are needed here,
// unlike in xdotool.
void script(const Sequence& sequence, platform::ScriptedWindowSystem& source, HWND window)
{
    for (const Step& s : sequence.steps) {
        if (s.pressed)
            source.buttonDown(window, s.button, s.x, s.y, s.modifiers);
        else
            source.buttonUp(window, s.button, s.x, s.y, s.modifiers);
    }
}

std::string xdotool(const Sequence& sequence, const std::string& xid, int clientLeft, int clientTop)
{
    static const std::vector<std::pair<unsigned, const char*>> kKeys = {{kShift, "shift"},
                                                                        {kControl, "ctrl"}};
    std::string command;
    // The modifiers whose keys are down at this point of the command. It carries over between
    // steps, so a key that stays held is pressed once.
    unsigned held = 0;
    // Emits just the difference between the held and the wanted modifiers. For Shift+left the
    // first step adds "keydown shift", the second adds nothing, and the final hold(0) adds "keyup
    // shift".
    const auto hold = [&](unsigned wanted) {
        for (const auto& [modifier, key] : kKeys) {
            if ((wanted & modifier) && !(held & modifier))
                command += std::string(" keydown ") + key;
            else if (!(wanted & modifier) && (held & modifier))
                command += std::string(" keyup ") + key;
        }
        held = wanted;
    };
    for (const Step& s : sequence.steps) {
        // The keys change before the button does, so that the button event already carries the new
        // modifiers.
        hold(s.modifiers);
        // Steps are in client pixels and the command in those of the X window, so the client
        // origin is added: with the client at (4, 24), (20, 30) becomes 24 54.
        command += " mousemove --window " + xid + " " + std::to_string(clientLeft + s.x) + " " +
                   std::to_string(clientTop + s.y);
        command += (s.pressed ? " mousedown " : " mouseup ") + std::to_string(xButtonOf(s.button));
    }
    hold(0);
    return command;
}

std::string describe(const std::vector<recording::Received>& log)
{
    std::string text;
    for (const recording::Received& r : log) {
        // LOWORD and HIWORD are unsigned. The cast to short restores negative coordinates, such as
        // -5 from 0xFFFB, which occur when a held button is released left of or above the client
        // area.
        if (nameOf(r.message))
            text += row(r.message, r.wParam, short(LOWORD(r.lParam)), short(HIWORD(r.lParam)));
    }
    return text;
}

// Nothing is filtered here, so a row with an unnamed message must not be put in the table.
std::string describe(const std::vector<Expected>& expected)
{
    std::string text;
    for (const Expected& e : expected)
        text += row(e.message, e.wParam, e.x, e.y);
    return text;
}

size_t count(const std::vector<recording::Received>& log)
{
    size_t n = 0;
    // The comparison adds 1 or 0. Middle button messages count too, although no sequence uses
    // them.
    for (const recording::Received& r : log)
        n += nameOf(r.message) != nullptr;
    return n;
}

}  // namespace buttons
