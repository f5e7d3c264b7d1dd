// Outside Windows the process starts here and hands over to WinMain.
#include "app/win_main.h"

int main()
{
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
}
