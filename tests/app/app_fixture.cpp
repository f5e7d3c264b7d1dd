#include "tests/app/app_fixture.h"

#include "app/app_state.h"
#include "app/win_main.h"
#include "platform/gl/gl_surface.h"

void ScriptedApp::SetUp()
{
    source = &platform::useScriptedWindowSystem();
    source->useOffscreenSurfaces();
    mainWindow = nullptr;
}

void ScriptedApp::pass(std::function<void()> check, DWORD milliseconds)
{
    source->call([this, check, milliseconds] {
        now += milliseconds;
        clock.set(now);
        if (check)
            check();
    });
}

int ScriptedApp::runWinMain()
{
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWNORMAL);
}

long ScriptedApp::frames()
{
    return platform::presentedFrameCount();
}
