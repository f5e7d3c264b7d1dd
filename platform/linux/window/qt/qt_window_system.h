// The default window system: Qt 6 Widgets, created with the first window.
#pragma once

#include <memory>

#include "platform/linux/window/window_system.h"

namespace platform::window {

std::unique_ptr<GlSurface> createQtSurface(HWND window);

}  // namespace platform::window
