// The two-mode message loop: waiting for messages, or peeking and drawing a frame each pass.
#include "app/message_loop.h"

#include "app/app_state.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/motion_steps.h"

int runMessageLoop(HACCEL accelerators)
{
    MSG msg;
    int inputActive = 1;
    for (;;) {
        const bool minimised = IsIconic(mainWindow) != FALSE;
        if (loopShouldPoll(inputState.autoRotate, inputActive, minimised)) {
            if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    break;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                inputActive = processHeldInput();
            } else if (inputState.autoRotate) {
                stepYawPositive();
            } else {
                inputActive = processHeldInput();
            }
            renderFrame(graphicsContext.deviceContext);
        } else {
            if (GetMessageA(&msg, NULL, 0, 0) == 0)
                break;
            // The time spent minimised is no frame interval: the motion
            // resumes where it stopped.
            if (minimised)
                frameTimerRestart();
            // Accelerators only while waiting; a matched one has already run.
            if (TranslateAcceleratorA(msg.hwnd, accelerators, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            inputActive = processHeldInput();
        }
    }
    return static_cast<int>(msg.wParam);
}
