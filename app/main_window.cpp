// The main window's class registered and the window made and shown.
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/window_proc.h"
#include "render/display_scale.h"
#include "resources/resource_ids.h"

char windowTitle[100];
char windowClassName[100];
HINSTANCE appInstance;
HWND mainWindow;

void registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_LARGE_ICON));
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MENU);
    windowClass.lpszClassName = windowClassName;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL_ICON));
    RegisterClassExA(&windowClass);
}

int createMainWindow(HINSTANCE instance, int showCommand)
{
    appInstance = instance;
    HWND window =
        CreateWindowExA(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                        scaledToDisplay(STARTUP_WINDOW_WIDTH),
                        scaledToDisplay(STARTUP_WINDOW_HEIGHT), NULL, NULL, instance, NULL);
    if (!window)
        return 0;
    mainWindow = window;
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return 1;
}
