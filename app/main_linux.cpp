// Outside Windows the process starts here and hands over to WinMain. The
// command line is ignored, but for the version that every tool answers.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/win_main.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        if (std::fputs("kelvarin (Kelvarin) " KELVARIN_VERSION "\n", stdout) >= 0 &&
            std::fflush(stdout) == 0)
            return 0;
        std::fprintf(stderr, "kelvarin: write error: %s\n", std::strerror(errno));
        return 1;
    }
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
}
