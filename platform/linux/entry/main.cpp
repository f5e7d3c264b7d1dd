// Outside Windows the process starts here: it hands the program's resources
// to the platform as the module's, installs the window system the program
// runs on and hands over to WinMain, as the C runtime's start-up and the
// loader do on Windows. The command line is ignored, but for the version that every
// tool answers.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/linux/entry/program_resources.h"
#include "platform/linux/entry/window_systems.h"
#include "platform/linux/timeline.h"
#include "platform/win32.h"

int main(int argc, char** argv)
{
    platform::markTimeline("main");
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        if (std::fputs("kelvarin (Kelvarin) " KELVARIN_VERSION "\n", stdout) >= 0 &&
            std::fflush(stdout) == 0)
            return 0;
        std::fprintf(stderr, "kelvarin: write error: %s\n", std::strerror(errno));
        return 1;
    }
    const char* hint = std::getenv("KELVARIN_WINDOW_SYSTEM");
    const platform::WindowSystemChoice* choice = platform::chooseWindowSystem(hint);
    if (!choice) {
        std::fprintf(stderr,
                     "kelvarin: unknown window system \"%s\" in KELVARIN_WINDOW_SYSTEM "
                     "(known: %s).\n",
                     hint, platform::windowSystemNames().c_str());
        return 1;
    }
#if defined(__GLIBC__)
    // Software GL (Mesa's llvmpipe) frees tens of megabytes at the end of each
    // frame and takes them again for the next: given back to the kernel at
    // once, as glibc's trimming does, every page of them faults in anew each
    // frame, a fifth of the drawing thread's time.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    platform::useProgramResources();
    platform::window::installWindowSystem(choice->create());
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
}
