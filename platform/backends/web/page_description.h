// What the page builds its HTML from, as JSON: the menu bar of a MENUEX
// template (titles and items with their mnemonics and shortcuts) and a
// DIALOGEX template in pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/model/dialog_units.h"
#include "platform/resources/resource_records.h"

namespace platform::web {

// A menu text without its '&' marks, and where its mnemonic is: the index
// into `text` of the underlined character, -1 for none ("&&" is a plain &).
struct MenuLabel {
    std::string text;
    int mnemonic = -1;
};
MenuLabel menuLabel(const std::string& text);

// An accelerator as ARIA's aria-keyshortcuts spells it ("Alt+?", "Control+O");
// empty for one it cannot name.
std::string shortcutName(const ACCEL& accelerator);

// [{"text":"File","mnemonic":0,"right":false,"shortcut":"Alt+F","items":[...]}, ...];
// an item has "id", "enabled", "checked", "shortcut" (its mnemonic letter and
// the accelerators of its command, space-separated) or "separator", and a
// popup has "items".
std::string menuBarJson(const MenuTemplate& menu, const std::vector<ACCEL>& accelerators);

// {"caption":..,"x":..,"y":..,"width":..,"height":..,"controls":[{"kind":"icon"|"text"|"button",
// "id":..,"x":..,"y":..,"width":..,"height":..,"text":..,"default":..,"sunken":..}]}
// in pixels of the given base units, the dialog's place from its owner's
// client area as Win32 puts a dialog without DS_CENTER. The page draws an icon control from the
// icon handed to it with the same index.
std::string dialogJson(const DialogTemplate& dialog, window::DialogBaseUnits units);

// JSON's escaping of a Latin-1 string (the resources' ANSI text).
std::string jsonString(const std::string& text);

}  // namespace platform::web
