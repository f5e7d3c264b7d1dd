// The class menu as the window's Qt menu bar.
#pragma once

#include "platform/resources/resource_records.h"

namespace platform::window {

struct QtNativeWindow;

void buildQtMenuBar(QtNativeWindow* native, const MenuTemplate& menu);
// Opens top-level menu `index`; -1 puts the bar in keyboard mode instead,
// with the first title highlighted and no menu open.
void openQtMenu(QtNativeWindow* native, int index);

}  // namespace platform::window
