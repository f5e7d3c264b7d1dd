// The procedures of the main window and of both dialogs.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The table entry a menu command selects, or -1 for any other command.
int moleculeIndexForCommand(int command);
