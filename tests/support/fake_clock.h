// A settable clock behind timeGetTime for tests.
#pragma once

#include "platform/win32.h"

namespace fake_clock {

// Installs the fake clock reading `now`; later calls to set() move it.
void install(DWORD now = 0);
void set(DWORD now);
void uninstall();

}  // namespace fake_clock
