#include "app/main_window.h"

#include "app/app_state.h"
#include "app/window_proc.h"

char windowTitle[100];
char windowClassName[100];
HINSTANCE appInstance;
HWND mainWindow;

namespace {

constexpr int kLargeIcon = 107;
constexpr int kSmallIcon = 108;
constexpr int kMenu = 109;
constexpr int kWindowWidth = 533;   // outer size
constexpr int kWindowHeight = 584;

}  // namespace

void registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kLargeIcon));
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(kMenu);
    windowClass.lpszClassName = windowClassName;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(kSmallIcon));
    RegisterClassExA(&windowClass);
}

int createMainWindow(HINSTANCE instance, int showCommand)
{
    appInstance = instance;
    HWND window = CreateWindowExA(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, 0, kWindowWidth, kWindowHeight,
                                  NULL, NULL, instance, NULL);
    if (!window)
        return 0;
    mainWindow = window;
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return 1;
}
