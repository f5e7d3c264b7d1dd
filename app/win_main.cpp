// The entry function: start-up values, the main window, the graphics context and the loop.
#include "app/win_main.h"

#include <cstring>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/resize_rule.h"
#include "render/display_scale.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "view/input_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    // Every size below is the screen's: the program is DPI-aware.
    displayDpi = readDisplayDpi();
    // What the resize rule gives for the window's outer size, until the first
    // size message fits the viewport to the real client area.
    fitViewport(startUpClientRect());

    LoadStringA(instance, IDS_WINDOW_TITLE, windowTitle, sizeof windowTitle);
    LoadStringA(instance, IDS_WINDOW_CLASS, windowClassName, sizeof windowClassName);
    registerMainWindowClass(instance);
    if (!createMainWindow(instance, showCommand))
        return 0;

    std::memset(inputState.keys, 0, sizeof inputState.keys);
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    createGraphicsContext(mainWindow, &graphicsContext.deviceContext,
                          &graphicsContext.renderingContext, viewport.width, viewport.height);
    initScene();
    renderFrame(graphicsContext.deviceContext);

    const int result = runMessageLoop(accelerators);
    destroyGraphicsContext(mainWindow, graphicsContext.deviceContext,
                           graphicsContext.renderingContext);
    return result;
}
