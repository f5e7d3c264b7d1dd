// Qt key events as the model's key reports, and their posting.
#include "platform/backends/qt/qt_key_map.h"

#include <QKeyEvent>
#include <Qt>

namespace platform::window {
namespace {

// Turns a Qt key event into the Win32-style report that the window model takes. postQtKey asks
// keyReportOf for a report and hands it to inputKey; keyReportOf gets its virtual key from
// virtualKeyForQtKey, which tries the keypad, then the letter, digit and function-key ranges, then
// a table. A virtual key of 0 means no mapping, and such an event is dropped before it reaches the
// model. Nothing is kept between events.
constexpr UINT kNumpad0 = 0x60;
constexpr UINT kMultiply = 0x6A;
constexpr UINT kAdd = 0x6B;
constexpr UINT kSubtract = 0x6D;
constexpr UINT kDecimal = 0x6E;
constexpr UINT kDivide = 0x6F;
constexpr UINT kOem1 = 0xBA;       // ; :
constexpr UINT kOemPlus = 0xBB;    // = +
constexpr UINT kOemComma = 0xBC;   // , <
constexpr UINT kOemMinus = 0xBD;   // - _
constexpr UINT kOemPeriod = 0xBE;  // . >
constexpr UINT kOem3 = 0xC0;       // ` ~
constexpr UINT kOem4 = 0xDB;       // [ {
constexpr UINT kOem5 = 0xDC;       // \ |
constexpr UINT kOem6 = 0xDD;       // ] }
constexpr UINT kOem7 = 0xDE;       // ' "
constexpr UINT kNumLock = 0x90;
constexpr UINT kScroll = 0x91;
constexpr UINT kSnapshot = 0x2C;

struct KeyPair {
    int qt;
    UINT vk;
};

// Shifted symbols report their own Qt key; Win32 names the physical key.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},      {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_Print, kSnapshot},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},         {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, kNumLock},
    {Qt::Key_ScrollLock, kScroll},  {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Slash, VK_OEM_2},      {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_Semicolon, kOem1},     {Qt::Key_Colon, kOem1},
    {Qt::Key_Equal, kOemPlus},      {Qt::Key_Plus, kOemPlus},
    {Qt::Key_Comma, kOemComma},     {Qt::Key_Less, kOemComma},
    {Qt::Key_Minus, kOemMinus},     {Qt::Key_Underscore, kOemMinus},
    {Qt::Key_Period, kOemPeriod},   {Qt::Key_Greater, kOemPeriod},
    {Qt::Key_QuoteLeft, kOem3},     {Qt::Key_AsciiTilde, kOem3},
    {Qt::Key_BracketLeft, kOem4},   {Qt::Key_BraceLeft, kOem4},
    {Qt::Key_Backslash, kOem5},     {Qt::Key_Bar, kOem5},
    {Qt::Key_BracketRight, kOem6},  {Qt::Key_BraceRight, kOem6},
    {Qt::Key_Apostrophe, kOem7},    {Qt::Key_QuoteDbl, kOem7},
    {Qt::Key_Exclam, '1'},          {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},      {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},         {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},       {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},       {Qt::Key_ParenRight, '0'},
};

// Searched before kKeys, since the same Qt key means something else off the keypad: '*' is
// kMultiply here but the '8' key there.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, kMultiply}, {Qt::Key_Plus, kAdd},     {Qt::Key_Minus, kSubtract},
    {Qt::Key_Period, kDecimal},    {Qt::Key_Slash, kDivide}, {Qt::Key_Enter, VK_RETURN},
};

}  // namespace

UINT virtualKeyForQtKey(int qtKey, bool keypad)
{
    if (keypad) {
        // Keypad 7 gives 0x60 + 7 = 0x67, where the main row's 7 gives '7' (0x37).
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return kNumpad0 + UINT(qtKey - Qt::Key_0);
        // A keypad key missing from this table falls through to the common mappings: Home with Num
        // Lock off still becomes VK_HOME.
        for (const KeyPair& k : kKeypadKeys) {
            if (k.qt == qtKey)
                return k.vk;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + UINT(qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + UINT(qtKey - Qt::Key_0);
    // Both enumerations run without gaps from F1 to F24, so the offset carries over: F5 is VK_F1 +
    // 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + UINT(qtKey - Qt::Key_F1);
    // The shifted symbols follow the US layout: '@' comes back as '2' whichever key typed it.
    for (const KeyPair& k : kKeys) {
        if (k.qt == qtKey)
            return k.vk;
    }
    return 0;
}

bool keyReportOf(const QKeyEvent& event, KeyReport* report)
{
    const UINT vk = virtualKeyForQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
    const bool press = event.type() == QEvent::KeyPress;
    // A held key can arrive as auto-repeated release and press pairs; dropping those releases
    // leaves one press, its repeats and a single final release. On false, *report is untouched.
    if (!vk || (!press && event.isAutoRepeat()))
        return false;
    KeyReport key;
    key.virtualKey = vk;
    // X11 and Wayland keycodes are the kernel's plus 8.
    key.scanCode = event.nativeScanCode() >= 8 ? (event.nativeScanCode() - 8) & 0xff : 0;
    key.action =
        !press ? KeyAction::release : (event.isAutoRepeat() ? KeyAction::repeat : KeyAction::press);
    if (event.modifiers() & Qt::ShiftModifier)
        key.modifiers |= kModifierShift;
    if (event.modifiers() & Qt::ControlModifier)
        key.modifiers |= kModifierControl;
    if (event.modifiers() & Qt::AltModifier)
        key.modifiers |= kModifierAlt;
    const QString text = event.text();
    // Only the first UTF-16 unit is taken, and only up to 0xff: U+00E9 passes as 0xE9, while
    // U+20AC leaves the field at its default.
    if (press && !text.isEmpty() && text.at(0).unicode() <= 0xff)
        key.character = text.at(0).unicode();
    *report = key;
    return true;
}

// Accepting the event is left to the caller, as QtDialog does after posting.
void postQtKey(HWND window, const QKeyEvent* event)
{
    KeyReport key;
    if (keyReportOf(*event, &key))
        inputKey(window, key);
}

}  // namespace platform::window
