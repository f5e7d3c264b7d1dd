// Outside Windows the process starts here: it hands the program's resources
// to the platform as the module's, installs the window system the program
// runs on and hands over to WinMain, as the C runtime's start-up and the
// loader do on Windows. WinMain gets no command line: the program takes none.
// Only --help and --version are answered, and a mistyped option is refused
// rather than ignored; other words (a file a desktop may pass) are ignored, as
// there is nothing to open.
#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/entry/command_line.h"
#include "platform/entry/program_resources.h"
#include "platform/entry/window_systems.h"
#include "platform/system/timeline.h"
#include "platform/win32.h"

namespace {

const char* const kProgram = "kelvarin";
const char* const kHelp =
    "Usage: kelvarin [OPTION]...\n"
    "Shows one of fourteen built-in molecules as a lit ball model; the arrow keys,\n"
    "the mouse buttons, R and the menus turn it, zoom and pick another.\n"
    "Words that are not options are ignored: the program opens no files.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Environment: KELVARIN_WINDOW_SYSTEM (the window layer, default qt),\n"
    "KELVARIN_DEBUG=1 (print why a call of the platform layer failed),\n"
    "KELVARIN_TIMELINE=1 (print a time stamp for each start-up step).\n"
    "Exit status: 0 when the window is closed, 1 when it cannot be opened,\n"
    "2 for a wrong command line.\n";

}  // namespace

int main(int argc, char** argv)
{
    platform::markTimeline("main");
    const platform::CommandLine line = platform::readCommandLine(argc, argv, {});
    switch (line.request) {
    case platform::CommandRequest::Help:
        return platform::printCommandText(kProgram, kHelp);
    case platform::CommandRequest::Version:
        return platform::printCommandText(kProgram, "kelvarin (Kelvarin) " KELVARIN_VERSION "\n");
    case platform::CommandRequest::UsageError:
        return platform::reportUsageError(kProgram, line.error);
    case platform::CommandRequest::Run:
        break;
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
