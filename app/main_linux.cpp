// Outside Windows the process starts here and hands over to WinMain.
#include <cstdio>
#include <cstdlib>

#include "app/win_main.h"

int main()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* qtPlatform = std::getenv("QT_QPA_PLATFORM");
    if ((!display || !*display) && (!wayland || !*wayland) && (!qtPlatform || !*qtPlatform)) {
        std::fputs("kelvarin: no display to open a window on "
                   "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n", stderr);
        return 1;
    }
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
}
