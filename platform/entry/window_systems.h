// The window systems the program can run on, and the choice among them: the
// first is the default, and the KELVARIN_WINDOW_SYSTEM hint names another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/model/window_system.h"

namespace platform {

struct WindowSystemChoice {
    const char* name;
    std::unique_ptr<window::WindowSystem> (*create)();
};

// Every choice, the default first.
const std::vector<WindowSystemChoice>& windowSystemChoices();
// The choice `hint` names: the default for a null or empty hint, null for a
// name not in the table.
const WindowSystemChoice* chooseWindowSystem(const char* hint);
// The names of the choices, for a message: "qt" or "qt, other".
std::string windowSystemNames();

}  // namespace platform
