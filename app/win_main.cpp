#include "app/win_main.h"

#include <cstring>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "view/input_state.h"

namespace {

constexpr UINT kTitleString = 103;
constexpr UINT kClassNameString = 109;
constexpr int kAccelerators = 109;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    // What the resize rule gives for the window's outer size, until the first
    // size message fits the viewport to the real client area.
    viewport.clientRect = RECT{0, 0, 533, 584};
    viewport.x = 0;
    viewport.y = 23;
    viewport.width = 533;
    viewport.height = 538;

    LoadStringA(instance, kTitleString, windowTitle, sizeof windowTitle);
    LoadStringA(instance, kClassNameString, windowClassName, sizeof windowClassName);
    registerMainWindowClass(instance);
    if (!createMainWindow(instance, showCommand))
        return 0;

    std::memset(inputState.keys, 0, sizeof inputState.keys);
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kAccelerators));
    createGraphicsContext(mainWindow, &graphicsContext.deviceContext,
                          &graphicsContext.renderingContext, viewport.width, viewport.height);
    initScene();
    renderFrame(graphicsContext.deviceContext);

    const int result = runMessageLoop(accelerators);
    destroyGraphicsContext(mainWindow, graphicsContext.deviceContext,
                           graphicsContext.renderingContext);
    return result;
}
