// The main window's class and the window itself.
#pragma once

#include "platform/win32.h"

void registerMainWindowClass(HINSTANCE instance);
// Returns 1 once the window exists and has been shown and updated, else 0.
int createMainWindow(HINSTANCE instance, int showCommand);
