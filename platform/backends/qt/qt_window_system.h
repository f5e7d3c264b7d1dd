// The window system on Qt 6 Widgets. Its QApplication is made with the
// first window, dialog or message box.
#pragma once

#include <memory>

#include "platform/model/window_system.h"

namespace platform::window {

std::unique_ptr<WindowSystem> createQtWindowSystem();
std::unique_ptr<GlSurface> createQtSurface(HWND window);

}  // namespace platform::window
