#include "platform/linux/window/window_system.h"

namespace platform::window {
namespace {

std::unique_ptr<WindowSystem>& installed()
{
    static std::unique_ptr<WindowSystem> system;
    return system;
}

}  // namespace

WindowSystem& windowSystem()
{
    if (!installed())
        installed() = createQtWindowSystem();
    return *installed();
}

WindowSystem& installWindowSystem(std::unique_ptr<WindowSystem> system)
{
    installed() = std::move(system);
    return *installed();
}

}  // namespace platform::window
