/*
 * Turns menu and dialog templates into JSON text, assembled by hand as strings. A menu text is
 * first split by menuLabel into plain text and mnemonic index, then joined with the names of the
 * accelerators that share its command; menuBarJson writes the titles and itemsJson descends
 * through the popups. dialogJson converts each place and size from dialog units to pixels.
 * Resource text stays Latin-1, one byte per character, until jsonString quotes it and makes it
 * UTF-8, so that call must come last and only once for a text. Nothing is kept between calls.
 */
#include "platform/backends/web/page_description.h"

#include <cctype>
#include <cstdio>

namespace platform::web {
namespace {

// Win32's predefined window class ordinals for dialog controls. A control of another class gets
// the kind "other".
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
// The low style bits hold one type number, not separate flags, so they are masked out and compared
// whole. Testing a single bit would also match other types that happen to contain it.
constexpr DWORD kStaticTypeMask = 0x1F;
constexpr DWORD kButtonTypeMask = 0x0F;

std::string number(long value)
{
    return std::to_string(value);
}

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

// Gives the mnemonic in upper case, or an empty string if the label has none. The cast to unsigned
// char is needed because toupper is undefined for the negative values a signed char has above
// 0x7F. The index can be used unchecked because menuLabel sets it only when it then appends that
// character.
std::string mnemonicShortcut(const MenuLabel& label, bool withAlt)
{
    if (label.mnemonic < 0)
        return std::string();
    const char c =
        char(std::toupper(static_cast<unsigned char>(label.text[size_t(label.mnemonic)])));
    return (withAlt ? "Alt+" : "") + std::string(1, c);
}

// Calls itself for each popup, to whatever depth the template nests. The comma is written before
// every element but the first, ahead of the separator's early continue, so separators are counted
// like other items.
std::string itemsJson(const std::vector<MenuItem>& items, const std::vector<ACCEL>& accelerators)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (i)
            out += ",";
        if (item.type & MFT_SEPARATOR) {
            out += "{\"separator\":true}";
            continue;
        }
        const MenuLabel label = menuLabel(item.text);
        // No "Alt+" here, unlike the titles of the menu bar: inside an open menu the bare letter
        // picks the item.
        std::string shortcut = mnemonicShortcut(label, false);
        // Only a command item can have accelerators, as they are matched by command id. One
        // command may have several, and those shortcutName cannot name are left out. "&Open" with
        // Ctrl+O on its id gives "O Control+O".
        if (!item.popup) {
            for (const ACCEL& a : accelerators) {
                const std::string name = a.cmd == item.id ? shortcutName(a) : std::string();
                if (!name.empty())
                    shortcut += (shortcut.empty() ? "" : " ") + name;
            }
        }
        out += "{\"text\":" + jsonString(label.text) + ",\"mnemonic\":" + number(label.mnemonic) +
               ",\"shortcut\":" + jsonString(shortcut) +
               ",\"enabled\":" + boolean((item.state & MFS_GRAYED) == 0) +
               ",\"checked\":" + boolean((item.state & MFS_CHECKED) != 0);
        if (item.popup)
            out += ",\"items\":" + itemsJson(item.children, accelerators);
        else
            out += ",\"id\":" + number(long(item.id));
        out += "}";
    }
    return out + "]";
}

std::string controlKind(const DialogControl& control)
{
    if (control.classAtom == kStaticAtom)
        return (control.style & kStaticTypeMask) == SS_ICON ? "icon" : "text";
    if (control.classAtom == kButtonAtom)
        return "button";
    return "other";
}

}  // namespace

// Drops each '&' that has a character after it and keeps that character; only the first marked one
// becomes the mnemonic. "E&xit" gives "Exit" with mnemonic 1, "A && B" gives "A & B" with -1. A
// lone '&' at the end stays as text. The index counts characters already written to the output, so
// it is right even after earlier marks were removed.
MenuLabel menuLabel(const std::string& text)
{
    MenuLabel label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && label.mnemonic < 0)
                label.mnemonic = int(label.text.size());
        }
        label.text += text[i];
    }
    return label;
}

std::string shortcutName(const ACCEL& accelerator)
{
    std::string prefix;
    if (accelerator.fVirt & FCONTROL)
        prefix += "Control+";
    if (accelerator.fVirt & FALT)
        prefix += "Alt+";
    // With FVIRTKEY the key is a virtual key, whose letters and digits equal their ASCII codes,
    // and Shift has to be named. Without it the key is a character such as '?', which already
    // implies Shift.
    if (accelerator.fVirt & FVIRTKEY) {
        if (accelerator.fVirt & FSHIFT)
            prefix += "Shift+";
        const WORD key = accelerator.key;
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
            return prefix + char(key);
        if (key >= VK_F1 && key <= VK_F12)
            return prefix + "F" + number(key - VK_F1 + 1);
        return std::string();
    }
    // Space is refused along with the control characters, since the caller joins names with
    // spaces.
    if (accelerator.key <= ' ' || accelerator.key > '~')
        return std::string();
    return prefix + char(accelerator.key);
}

std::string menuBarJson(const MenuTemplate& menu, const std::vector<ACCEL>& accelerators)
{
    std::string out = "[";
    bool right = false;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        // Win32 puts a right-justified title and every one after it at the right.
        right = right || (item.type & MFT_RIGHTJUSTIFY);
        const MenuLabel label = menuLabel(item.text);
        if (i)
            out += ",";
        out += "{\"text\":" + jsonString(label.text) + ",\"mnemonic\":" + number(label.mnemonic) +
               ",\"right\":" + boolean(right) +
               ",\"shortcut\":" + jsonString(mnemonicShortcut(label, true));
        // A title without a popup is a command in its own right, so it carries an id instead of
        // items.
        if (item.popup)
            out += ",\"items\":" + itemsJson(item.children, accelerators);
        else
            out += ",\"id\":" + number(long(item.id));
        out += "}";
    }
    return out + "]";
}

std::string dialogJson(const DialogTemplate& dialog, window::DialogBaseUnits units)
{
    using window::dialogUnitsToPixelsX;
    using window::dialogUnitsToPixelsY;
    std::string out = "{\"caption\":" + jsonString(dialog.caption) +
                      ",\"x\":" + number(dialogUnitsToPixelsX(dialog.x, units)) +
                      ",\"y\":" + number(dialogUnitsToPixelsY(dialog.y, units)) +
                      ",\"width\":" + number(dialogUnitsToPixelsX(dialog.cx, units)) +
                      ",\"height\":" + number(dialogUnitsToPixelsY(dialog.cy, units)) +
                      ",\"defaultId\":" + number(window::defaultButtonId(dialog)) +
                      ",\"controls\":[";
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const DialogControl& c = dialog.controls[i];
        if (i)
            out += ",";
        // The same style bits mean different things per class: the bit of SS_SUNKEN is BS_PUSHLIKE
        // on a button. So "sunken" is asked only of non-buttons and "default" only of buttons.
        const bool button = c.classAtom == kButtonAtom;
        out +=
            "{\"kind\":\"" + controlKind(c) + "\",\"id\":" + number(c.id) +
            ",\"x\":" + number(dialogUnitsToPixelsX(c.x, units)) +
            ",\"y\":" + number(dialogUnitsToPixelsY(c.y, units)) +
            ",\"width\":" + number(dialogUnitsToPixelsX(c.cx, units)) +
            ",\"height\":" + number(dialogUnitsToPixelsY(c.cy, units)) +
            ",\"text\":" + jsonString(c.textOrdinal >= 0 ? std::string() : c.text) +
            ",\"default\":" + boolean(button && (c.style & kButtonTypeMask) == BS_DEFPUSHBUTTON) +
            ",\"sunken\":" + boolean(!button && (c.style & SS_SUNKEN) != 0) + "}";
    }
    return out + "]}";
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += ch;
        } else {
            // Latin-1 to UTF-8.
            out += char(0xC0 | (c >> 6));
            // For example 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low
            // six into the second.
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out + "\"";
}

}  // namespace platform::web
