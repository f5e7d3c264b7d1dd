#include "tests/support/scripted_windows.h"

#include <memory>

#include "platform/model/window_layer.h"

namespace platform {

ScriptedWindowSystem& useScriptedWindowSystem()
{
    // The old window system goes first, while the records it refers to still exist.
    window::installWindowSystem(std::make_unique<ScriptedWindowSystem>());
    resetWindowLayer();
    return *static_cast<ScriptedWindowSystem*>(
        window::installWindowSystem(std::make_unique<ScriptedWindowSystem>()));
}

}  // namespace platform
