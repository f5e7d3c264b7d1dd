// Keys held as a user holds a menu's access key (Alt+letter, a letter in an
// open menu) until the menu shows. On Wayland a popup may take the keyboard
// only with the serial of the seat's latest key event (weston), and Qt asks
// with the serial of the press: a menu asked for after the compositor has
// seen the keys let go is refused and never shows, and on a loaded machine
// the program can come to the press after xdotool's release, 12 ms later.
#pragma once

#include <functional>
#include <string>

namespace keys {

// Presses `keys` (xdotool's names, "alt+m"), waits until `shown` holds, then
// lets them go; whether it came to hold. Auto-repeat is off meanwhile: a
// repeat is a key event of its own, after the one the menu was asked with.
bool holdUntil(const std::string& keys, const std::function<bool()>& shown);

}  // namespace keys
