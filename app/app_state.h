// The application shell's own state: one instance each, alive for the run.
#pragma once

#include "platform/win32.h"

extern char windowTitle[100];
extern char windowClassName[100];
extern HINSTANCE appInstance;
extern HWND mainWindow;
