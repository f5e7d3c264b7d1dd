/*
 * Translates a DOM keyboard event into the key report the message model takes. The physical key's
 * code is tried as a letter, a digit, a function key and a keypad key, and then looked up in a
 * table; the virtual key and the scan code are found in the same order, so a code that has one has
 * the other. The event's key text supplies the character, and for the keypad it also decides
 * between digit and navigation. All tables are constant and no state is kept, so a key's press and
 * release are translated independently.
 */
#include "platform/backends/web/web_keys.h"

#include <cstring>

namespace platform::web {
namespace {

constexpr UINT kNumpad0 = 0x60;
constexpr UINT kMultiply = 0x6A;
constexpr UINT kAdd = 0x6B;
constexpr UINT kSubtract = 0x6D;
constexpr UINT kDecimal = 0x6E;
constexpr UINT kDivide = 0x6F;
constexpr UINT kOem1 = 0xBA;
constexpr UINT kOemPlus = 0xBB;
constexpr UINT kOemComma = 0xBC;
constexpr UINT kOemMinus = 0xBD;
constexpr UINT kOemPeriod = 0xBE;
constexpr UINT kOem3 = 0xC0;
constexpr UINT kOem4 = 0xDB;
constexpr UINT kOem5 = 0xDC;
constexpr UINT kOem6 = 0xDD;
constexpr UINT kOem7 = 0xDE;
constexpr UINT kNumLock = 0x90;
constexpr UINT kScroll = 0x91;
constexpr UINT kSnapshot = 0x2C;

// One physical key by its DOM code. Several rows may share a virtual key, as both Shift keys do,
// and are then told apart by scan code: 42 for the left, 54 for the right.
struct CodeKey {
    const char* code;
    UINT virtualKey;
    UINT scanCode;  // the Linux kernel's key number
};

// Letters and digits are filled in by rule below.
constexpr CodeKey kCodes[] = {
    {"Escape", VK_ESCAPE, 1},
    {"Minus", kOemMinus, 12},
    {"Equal", kOemPlus, 13},
    {"Backspace", VK_BACK, 14},
    {"Tab", VK_TAB, 15},
    {"BracketLeft", kOem4, 26},
    {"BracketRight", kOem6, 27},
    {"Enter", VK_RETURN, 28},
    {"ControlLeft", VK_CONTROL, 29},
    {"Semicolon", kOem1, 39},
    {"Quote", kOem7, 40},
    {"Backquote", kOem3, 41},
    {"ShiftLeft", VK_SHIFT, 42},
    {"Backslash", kOem5, 43},
    {"Comma", kOemComma, 51},
    {"Period", kOemPeriod, 52},
    {"Slash", VK_OEM_2, 53},
    {"ShiftRight", VK_SHIFT, 54},
    {"NumpadMultiply", kMultiply, 55},
    {"AltLeft", VK_MENU, 56},
    {"Space", VK_SPACE, 57},
    {"CapsLock", VK_CAPITAL, 58},
    {"NumLock", kNumLock, 69},
    {"ScrollLock", kScroll, 70},
    {"NumpadSubtract", kSubtract, 74},
    {"NumpadAdd", kAdd, 78},
    {"IntlBackslash", kOem5, 86},
    {"F11", VK_F11, 87},
    {"F12", VK_F12, 88},
    {"NumpadEnter", VK_RETURN, 96},
    {"ControlRight", VK_CONTROL, 97},
    {"NumpadDivide", kDivide, 98},
    {"PrintScreen", kSnapshot, 99},
    {"AltRight", VK_MENU, 100},
    {"Home", VK_HOME, 102},
    {"ArrowUp", VK_UP, 103},
    {"PageUp", VK_PRIOR, 104},
    {"ArrowLeft", VK_LEFT, 105},
    {"ArrowRight", VK_RIGHT, 106},
    {"End", VK_END, 107},
    {"ArrowDown", VK_DOWN, 108},
    {"PageDown", VK_NEXT, 109},
    {"Insert", VK_INSERT, 110},
    {"Delete", VK_DELETE, 111},
    {"Pause", VK_PAUSE, 119},
};

// The kernel numbers the letter keys by their place on the board.
constexpr const char kLetterRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
// Added to a letter's index in kLetterRows, where each NUL fills the place of a key that is not a
// letter. A is at index 14 and gets 30; Z is at index 28 and gets 44. Adding or removing a NUL
// would shift all the letters after it.
constexpr UINT kFirstLetterScanCode = 16;  // Q

// Keypad keys with their digit or navigation meaning; NumLock decides which
// one the DOM `key` has.
struct KeypadKey {
    const char* code;
    // -1 for the decimal key, which has no digit and gets kDecimal instead.
    int digit;
    UINT scanCode;
    UINT navigation;
};
constexpr KeypadKey kKeypad[] = {
    {"Numpad7", 7, 71, VK_HOME},
    {"Numpad8", 8, 72, VK_UP},
    {"Numpad9", 9, 73, VK_PRIOR},
    {"Numpad4", 4, 75, VK_LEFT},
    {"Numpad5", 5, 76, 0x0C},
    {"Numpad6", 6, 77, VK_RIGHT},
    {"Numpad1", 1, 79, VK_END},
    {"Numpad2", 2, 80, VK_DOWN},
    {"Numpad3", 3, 81, VK_NEXT},
    {"Numpad0", 0, 82, VK_INSERT},
    {"NumpadDecimal", -1, 83, VK_DELETE},
};

bool isLetterCode(const std::string& code)
{
    // The length is tested first, so reading code[3] is within the string.
    return code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z';
}

bool isDigitCode(const std::string& code)
{
    return code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9';
}

// Gives 1 to 24, or 0 for anything else, including "F", "F0" and "F25", so callers can use the
// result as a condition.
int functionKeyNumber(const std::string& code)
{
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F')
        return 0;
    int n = 0;
    for (size_t i = 1; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9')
            return 0;
        n = n * 10 + (code[i] - '0');
    }
    return n >= 1 && n <= 24 ? n : 0;
}

const KeypadKey* keypadKey(const std::string& code)
{
    for (const KeypadKey& k : kKeypad) {
        if (code == k.code)
            return &k;
    }
    return nullptr;
}

// What the key types, as Qt's key text has it: one Latin-1 character, with
// Ctrl turning a letter into its control character.
unsigned characterOf(const DomKeyEvent& event, UINT virtualKey)
{
    // For these keys the DOM text is a name such as "Enter", not a character, so the character is
    // taken from the virtual key.
    switch (virtualKey) {
    case VK_RETURN:
        return '\r';
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    case VK_ESCAPE:
        return 0x1B;
    default:
        break;
    }
    const std::string& key = event.key;
    unsigned c = 0;
    // One byte is ASCII. Two bytes count only if the first is a UTF-8 lead byte, which keeps a
    // name like "F5" from passing as a character. 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. Longer
    // names such as "ArrowLeft" type nothing and end in 0.
    if (key.size() == 1) {
        c = static_cast<unsigned char>(key[0]);
    } else if (key.size() == 2 && (static_cast<unsigned char>(key[0]) & 0xE0) == 0xC0) {
        // UTF-8 for U+0080 to U+07FF; only up to U+00FF fits a Latin-1 character.
        c = ((static_cast<unsigned char>(key[0]) & 0x1F) << 6) |
            (static_cast<unsigned char>(key[1]) & 0x3F);
        if (c > 0xFF)
            return 0;
    } else {
        return 0;
    }
    // Both cases give the same control character: Ctrl with 'r' (0x72) or 'R' (0x52) gives 0x12.
    if ((event.modifiers & window::kModifierControl) &&
        ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        return c & 0x1F;
    return c;
}

}  // namespace

UINT virtualKeyOfDomCode(const std::string& code, const std::string& key)
{
    // The virtual keys of letters and digits are their ASCII codes, so the last character of the
    // code serves as it is.
    if (isLetterCode(code))
        return UINT(code[3]);
    if (isDigitCode(code))
        return UINT(code[5]);
    if (const int f = functionKeyNumber(code))
        return VK_F1 + UINT(f - 1);
    if (const KeypadKey* k = keypadKey(code)) {
        // NumLock is read off the text the key produced. "Numpad7" with "7" gives kNumpad0 + 7,
        // with "Home" it gives VK_HOME. The decimal key may type a point or a comma, depending on
        // the layout, so both count as digits here.
        const bool digit =
            key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',');
        if (digit)
            return k->digit >= 0 ? kNumpad0 + UINT(k->digit) : kDecimal;
        return k->navigation;
    }
    for (const CodeKey& k : kCodes) {
        if (code == k.code)
            return k.virtualKey;
    }
    return 0;
}

UINT scanCodeOfDomCode(const std::string& code)
{
    if (isLetterCode(code)) {
        // memchr with an explicit length is needed because strchr would stop at the first NUL,
        // after P. The last byte, the string's own terminator, is left out.
        const char* place =
            static_cast<const char*>(std::memchr(kLetterRows, code[3], sizeof kLetterRows - 1));
        return place ? kFirstLetterScanCode + UINT(place - kLetterRows) : 0;
    }
    // The number row runs from 1 to 0, so '1' is 2, '9' is 10 and '0' comes last with 11.
    if (isDigitCode(code))
        return code[5] == '0' ? 11 : UINT(code[5] - '0') + 1;
    if (const int f = functionKeyNumber(code)) {
        // The function keys lie in three separate runs: F1 to F10 are 59 to 68, F11 and F12 are 87
        // and 88, and F13 to F24 are 183 to 194.
        if (f <= 10)
            return 58 + UINT(f);
        return f <= 12 ? 76 + UINT(f) : 170 + UINT(f);  // F13 is the kernel's 183
    }
    if (const KeypadKey* k = keypadKey(code))
        return k->scanCode;
    for (const CodeKey& k : kCodes) {
        if (code == k.code)
            return k.scanCode;
    }
    return 0;
}

// Fills the report only on success; on false the caller's report is untouched.
bool keyReportOfDom(const DomKeyEvent& event, window::KeyReport* report)
{
    const UINT virtualKey = virtualKeyOfDomCode(event.code, event.key);
    if (!virtualKey)
        return false;
    window::KeyReport key;
    key.virtualKey = virtualKey;
    key.scanCode = scanCodeOfDomCode(event.code) & 0xFF;
    // A release wins over the repeat flag, and it carries no character, whatever the event's key
    // text says.
    key.action = !event.down
                     ? window::KeyAction::release
                     : (event.repeat ? window::KeyAction::repeat : window::KeyAction::press);
    key.modifiers = event.modifiers;
    key.character = event.down ? characterOf(event, virtualKey) : 0;
    *report = key;
    return true;
}

}  // namespace platform::web
