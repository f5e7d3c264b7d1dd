/*
 * Keeps one table of key sequences with the key and character messages expected for each, and
 * turns recorded and expected messages into text that can be compared. A row holds the same input
 * twice, as a command string and as a function that drives the scripted window system, so both
 * ways of typing answer to one expectation. Scan codes and exact repeat counts are dropped from
 * the recorded side before comparing.
 */
#include "tests/platform/model/key_sequences.h"

#include <cstdio>

#include "platform/model/window_input.h"

namespace keys {
namespace {

using platform::window::kKeyAltDown;
using platform::window::kKeyExtended;
using platform::window::kKeyReleased;
using platform::window::kKeyRepeatCount;
using platform::window::kKeyWasDown;
using Source = platform::ScriptedWindowSystem;

// A release always follows a press, so its lParam has the previous-state bit set along with the
// released bit.
constexpr LPARAM kUp = kKeyWasDown | kKeyReleased;

bool isKeyOrCharacter(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        return true;
    default:
        return false;
    }
}

// The default stands for WM_SYSCHAR, so other messages have to be kept out first. describe does
// that for a log with isKeyOrCharacter.
const char* nameOf(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    default:
        return "WM_SYSCHAR";
    }
}

// The count is text because it has two forms: "1" for a single press, "n" for anything else.
std::string row(UINT message, WPARAM key, LPARAM bits, const char* count)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s 0x%02X bits 0x%08lX count %s\n", nameOf(message),
                  unsigned(key), static_cast<unsigned long>(bits), count);
    return text;
}

}  // namespace

const std::vector<Sequence>& sequences()
{
    static const std::vector<Sequence> table = {
        // F10 is a system key of its own: no Alt in its lParam.
        {"F10",
         "key F10",
         [](Source& s, HWND w) {
             s.keyDown(w, VK_F10, 0, 0);
             s.keyUp(w, VK_F10);
         },
         {{WM_SYSKEYDOWN, VK_F10, 0, false}, {WM_SYSKEYUP, VK_F10, kUp, false}}},
        // Alt alone: held while down; its release says Alt is up.
        {"Alt",
         "key alt",
         [](Source& s, HWND w) {
             s.keyDown(w, VK_MENU, 0, 0, Source::kAlt);
             // Alt is no longer passed as held, which is why the release is expected without
             // kKeyAltDown, though it is still a system message.
             s.keyUp(w, VK_MENU);
         },
         {{WM_SYSKEYDOWN, VK_MENU, kKeyAltDown, false}, {WM_SYSKEYUP, VK_MENU, kUp, false}}},
        {"Alt+M",
         "keydown alt keydown m keyup m keyup alt",
         [](Source& s, HWND w) {
             s.keyDown(w, VK_MENU, 0, 0, Source::kAlt);
             // 'M' is the virtual key and 'm' the character it types. With Alt held the character
             // arrives as WM_SYSCHAR, right after the key's own message.
             s.keyDown(w, 'M', 0, 'm', Source::kAlt);
             s.keyUp(w, 'M', Source::kAlt);
             s.keyUp(w, VK_MENU);
         },
         {{WM_SYSKEYDOWN, VK_MENU, kKeyAltDown, false},
          {WM_SYSKEYDOWN, 'M', kKeyAltDown, false},
          {WM_SYSCHAR, 'm', kKeyAltDown, false},
          {WM_SYSKEYUP, 'M', kKeyAltDown | kUp, false},
          {WM_SYSKEYUP, VK_MENU, kUp, false}}},
        // A key released after Alt is an ordinary key's release.
        {"Alt+M, Alt released first",
         "keydown alt keydown m keyup alt keyup m",
         [](Source& s, HWND w) {
             s.keyDown(w, VK_MENU, 0, 0, Source::kAlt);
             s.keyDown(w, 'M', 0, 'm', Source::kAlt);
             s.keyUp(w, VK_MENU);
             // By now Alt is up, so M is released without it. The press came as WM_SYSKEYDOWN but
             // the release is WM_KEYUP, and code that pairs the two must accept that.
             s.keyUp(w, 'M');
         },
         {{WM_SYSKEYDOWN, VK_MENU, kKeyAltDown, false},
          {WM_SYSKEYDOWN, 'M', kKeyAltDown, false},
          {WM_SYSCHAR, 'm', kKeyAltDown, false},
          {WM_SYSKEYUP, VK_MENU, kUp, false},
          {WM_KEYUP, 'M', kUp, false}}},
        // Held past the auto-repeat delay while nothing is fetched: the
        // repeats wait in the queue and become one message.
        {"held Left",
         "keydown Left sleep 1.2 keyup Left",
         [](Source& s, HWND w) {
             s.keyDown(w, VK_LEFT);
             // Five repeats go in, but the row expects one message for them, marked as repeated.
             // No keyUp call follows, so the release in the row has to come from this burst.
             s.repeatBurst(w, VK_LEFT, 5, true);
         },
         {{WM_KEYDOWN, VK_LEFT, kKeyExtended, false},
          {WM_KEYDOWN, VK_LEFT, kKeyExtended | kKeyWasDown, true},
          {WM_KEYUP, VK_LEFT, kKeyExtended | kUp, false}}},
    };
    return table;
}

std::string describe(const std::vector<recording::Received>& log)
{
    std::string text;
    for (const recording::Received& r : log) {
        // Other messages a window receives in between, such as paint or focus messages, would
        // otherwise make the text depend on the platform.
        if (!isKeyOrCharacter(r.message))
            continue;
        const LPARAM count = r.lParam & kKeyRepeatCount;
        // Clearing the low 24 bits removes the repeat count and the scan code and keeps the flags
        // above them: 0x014B0001 becomes 0x01000000. How many repeats merge depends on timing, so
        // a count other than 1 is written as "n".
        text += row(r.message, r.wParam, r.lParam & ~LPARAM(0xFFFFFF), count == 1 ? "1" : "n");
    }
    return text;
}

// The table's bits are printed unmasked, so a row must not contain a scan code or a count, or it
// could never match a log.
std::string describe(const std::vector<Expected>& expected)
{
    std::string text;
    for (const Expected& e : expected)
        text += row(e.message, e.key, e.bits, e.repeated ? "n" : "1");
    return text;
}

}  // namespace keys
