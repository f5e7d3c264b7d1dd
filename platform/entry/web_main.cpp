// In the page the program starts here: the module's resources, the page's
// clock and the browser's window system, then WinMain, as the desktop's
// main does; the page is told when WinMain has returned.
#include <emscripten.h>

#include "platform/backends/web/web_window_system.h"
#include "platform/entry/program_resources.h"
#include "platform/system/clock.h"
#include "platform/win32.h"

namespace {

// performance.now(), which the page's animation frames are timed by too.
DWORD pageMilliseconds()
{
    return DWORD(static_cast<unsigned long long>(emscripten_get_now()));
}

}  // namespace

int main()
{
    platform::useProgramResources();
    platform::setClockSource(pageMilliseconds);
    platform::window::installWindowSystem(platform::web::createWebWindowSystem());
    static char commandLine[] = "";
    const int result = WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
    platform::window::installWindowSystem(nullptr);
    platform::web::reportProgramEnded(result);
    return result;
}
