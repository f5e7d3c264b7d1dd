// DOM key events to key reports, as the Qt backend reports the same keys on
// Linux: virtual key, the kernel's scan code, the action, the character.
#include <gtest/gtest.h>

#include "platform/backends/web/web_keys.h"

namespace {

using platform::web::DomKeyEvent;
using platform::window::KeyAction;
using platform::window::KeyReport;

// Short names for the platform's modifier bits, which the rows below combine with |, as in kShift
// | kAlt for a key pressed with both held.
constexpr unsigned kShift = platform::window::kModifierShift;
constexpr unsigned kControl = platform::window::kModifierControl;
constexpr unsigned kAlt = platform::window::kModifierAlt;

// One DOM event and the report it must give. The first five fields are the event, the rest the
// expected report; modifiers serves as both, since the event's modifiers must come back unchanged.
struct Case {
    const char* code;
    const char* key;
    unsigned modifiers;
    bool down;
    bool repeat;
    UINT virtualKey;
    UINT scanCode;
    KeyAction action;
    // Zero where the report carries no character: on releases, on keys such as arrows and F1, and
    // for the euro sign, whose code lies above 0xFF, while the two UTF-8 bytes of U+00E9 give
    // 0xE9.
    unsigned character;
};

// The code names the physical key and fixes the scan code, while key can change the rest: Numpad4
// has scan code 75 both times, but is 0x64 when key is "4" and VK_LEFT when it is "ArrowLeft".
// With Control held a letter becomes its control character, so 'a' gives 1.
const Case kCases[] = {
    {"KeyR", "r", 0, true, false, 'R', 19, KeyAction::press, 'r'},
    {"KeyR", "r", 0, true, true, 'R', 19, KeyAction::repeat, 'r'},
    {"KeyR", "r", 0, false, false, 'R', 19, KeyAction::release, 0},
    {"KeyR", "R", kShift, true, false, 'R', 19, KeyAction::press, 'R'},
    {"KeyQ", "q", 0, true, false, 'Q', 16, KeyAction::press, 'q'},
    {"KeyA", "a", kControl, true, false, 'A', 30, KeyAction::press, 1},
    {"KeyM", "m", kAlt, true, false, 'M', 50, KeyAction::press, 'm'},
    {"KeyZ", "z", 0, true, false, 'Z', 44, KeyAction::press, 'z'},
    {"Slash", "?", kShift | kAlt, true, false, VK_OEM_2, 53, KeyAction::press, '?'},
    {"Slash", "/", kAlt, true, false, VK_OEM_2, 53, KeyAction::press, '/'},
    {"Digit1", "!", kShift, true, false, '1', 2, KeyAction::press, '!'},
    {"Digit0", "0", 0, true, false, '0', 11, KeyAction::press, '0'},
    {"ArrowLeft", "ArrowLeft", 0, true, false, VK_LEFT, 105, KeyAction::press, 0},
    {"ArrowUp", "ArrowUp", 0, true, true, VK_UP, 103, KeyAction::repeat, 0},
    {"ArrowRight", "ArrowRight", 0, false, false, VK_RIGHT, 106, KeyAction::release, 0},
    {"ArrowDown", "ArrowDown", 0, true, false, VK_DOWN, 108, KeyAction::press, 0},
    {"F1", "F1", 0, true, false, VK_F1, 59, KeyAction::press, 0},
    {"F10", "F10", 0, true, false, VK_F10, 68, KeyAction::press, 0},
    {"F12", "F12", 0, true, false, VK_F12, 88, KeyAction::press, 0},
    {"F4", "F4", kAlt, true, false, VK_F4, 62, KeyAction::press, 0},
    {"Enter", "Enter", 0, true, false, VK_RETURN, 28, KeyAction::press, '\r'},
    {"NumpadEnter", "Enter", 0, true, false, VK_RETURN, 96, KeyAction::press, '\r'},
    {"Escape", "Escape", 0, true, false, VK_ESCAPE, 1, KeyAction::press, 0x1B},
    {"Space", " ", 0, true, false, VK_SPACE, 57, KeyAction::press, ' '},
    {"Tab", "Tab", 0, true, false, VK_TAB, 15, KeyAction::press, '\t'},
    {"AltLeft", "Alt", kAlt, true, false, VK_MENU, 56, KeyAction::press, 0},
    {"AltLeft", "Alt", 0, false, false, VK_MENU, 56, KeyAction::release, 0},
    {"AltRight", "AltGraph", 0, true, false, VK_MENU, 100, KeyAction::press, 0},
    {"ShiftRight", "Shift", kShift, true, false, VK_SHIFT, 54, KeyAction::press, 0},
    {"ControlLeft", "Control", kControl, true, false, VK_CONTROL, 29, KeyAction::press, 0},
    {"Numpad4", "4", 0, true, false, 0x64, 75, KeyAction::press, '4'},
    {"Numpad4", "ArrowLeft", 0, true, false, VK_LEFT, 75, KeyAction::press, 0},
    {"NumpadDecimal", ".", 0, true, false, 0x6E, 83, KeyAction::press, '.'},
    {"NumpadAdd", "+", 0, true, false, 0x6B, 78, KeyAction::press, '+'},
    {"Home", "Home", 0, true, false, VK_HOME, 102, KeyAction::press, 0},
    {"Delete", "Delete", 0, true, false, VK_DELETE, 111, KeyAction::press, 0},
    {"Backquote", "\xC3\xA9", 0, true, false, 0xC0, 41, KeyAction::press, 0xE9},
    {"Quote", "\xE2\x82\xAC", 0, true, false, 0xDE, 40, KeyAction::press, 0},
};

TEST(WebKeys, EachKeyIsReportedAsTheQtBackendReportsIt)
{
    for (const Case& c : kCases) {
        // The rows share the same check lines, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.code) + " " + c.key);
        DomKeyEvent event;
        event.code = c.code;
        event.key = c.key;
        event.modifiers = c.modifiers;
        event.down = c.down;
        event.repeat = c.repeat;
        // A new report for each row, so a field left unset can't pass on the value of the row
        // before.
        KeyReport report;
        // An assertion, because the fields mean nothing when no report was made; it ends the test
        // at the first key that is refused.
        ASSERT_TRUE(platform::web::keyReportOfDom(event, &report));
        EXPECT_EQ(report.virtualKey, c.virtualKey);
        EXPECT_EQ(report.scanCode, c.scanCode);
        EXPECT_EQ(report.action, c.action);
        EXPECT_EQ(report.character, c.character);
        EXPECT_EQ(report.modifiers, c.modifiers);
    }
}

TEST(WebKeys, KeysWithNoVirtualKeyAreNotReported)
{
    // Several of these are near misses of real codes: "Key" has no letter and "KeyAB" one too
    // many, "Digit" has no digit, and F25 is one past the last function key that has a virtual
    // key.
    for (const char* code : {"", "Lang1", "Fn", "F25", "Key", "KeyAB", "Digit", "MediaPlayPause"}) {
        SCOPED_TRACE(code);
        DomKeyEvent event;
        event.code = code;
        // A printable key, so the refusal has to come from the code alone and not from a missing
        // character.
        event.key = "a";
        KeyReport report;
        // A mark to recognise afterwards: a refused event must leave the caller's virtual key as
        // it was.
        report.virtualKey = 99;
        EXPECT_FALSE(platform::web::keyReportOfDom(event, &report));
        EXPECT_EQ(report.virtualKey, 99u);
    }
}

TEST(WebKeys, EveryLetterHasItsOwnScanCode)
{
    std::vector<UINT> seen;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const UINT scan = platform::web::scanCodeOfDomCode(std::string("Key") + c);
        // The bounds are the scan codes of Q (16) and M (50), both in the table above. That range
        // holds 35 codes for 26 letters, so staying inside it doesn't prove the letters distinct,
        // and the count below does.
        EXPECT_GE(scan, 16u) << c;
        EXPECT_LE(scan, 50u) << c;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), scan), 0) << c;
        seen.push_back(scan);
    }
}

}  // namespace
