// The browser's window system: the window, its menu bar, dialogs and message
// boxes as HTML in the page (web_page.js), the picture a WebGL canvas. The
// program's loops run unchanged: a fetch that waits sleeps until the page
// queues an event, SwapBuffers until the browser's next frame (Asyncify).
#pragma once

#include <memory>

#include "platform/model/window_system.h"

namespace platform::web {

std::unique_ptr<window::WindowSystem> createWebWindowSystem();

// Tells the page that the program has ended with this code.
void reportProgramEnded(int exitCode);

}  // namespace platform::web
