#include "tests/app/app_fixture.h"

#include <cstring>

#include "app/app_state.h"
#include "app/win_main.h"
#include "molecules/molecule_table.h"
#include "platform/linux/gl_surface.h"
#include "platform/linux/window/window_layer.h"
#include "tests/support/fake_clock.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

void ScriptedApp::SetUp()
{
    source = &platform::useScriptedEventSource();
    viewState = {0.0, 0.0, 50.0, -50, &MoleculeTable[0]};
    std::memset(&inputState, 0, sizeof inputState);
    frameTimer = {32, 0, 0, 0, 0};
    mainWindow = nullptr;
    fake_clock::install(now);
}

void ScriptedApp::TearDown()
{
    fake_clock::uninstall();
}

void ScriptedApp::pass(std::function<void()> check, DWORD milliseconds)
{
    source->call([this, check, milliseconds] {
        now += milliseconds;
        fake_clock::set(now);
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
