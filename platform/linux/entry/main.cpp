// Outside Windows the process starts here: it installs the window system the
// program runs on and hands over to WinMain, as the C runtime's start-up does
// on Windows.
#include <cstdio>
#include <cstdlib>

#include "platform/linux/entry/window_systems.h"
#include "platform/win32.h"

int main()
{
    const char* hint = std::getenv("KELVARIN_WINDOW_SYSTEM");
    const platform::WindowSystemChoice* choice = platform::chooseWindowSystem(hint);
    if (!choice) {
        std::fprintf(stderr,
                     "kelvarin: unknown window system \"%s\" in KELVARIN_WINDOW_SYSTEM "
                     "(known: %s).\n",
                     hint, platform::windowSystemNames().c_str());
        return 1;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* qtPlatform = std::getenv("QT_QPA_PLATFORM");
    if ((!display || !*display) && (!wayland || !*wayland) && (!qtPlatform || !*qtPlatform)) {
        std::fputs("kelvarin: no display to open a window on "
                   "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n", stderr);
        return 1;
    }
    platform::window::installWindowSystem(choice->create());
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
}
