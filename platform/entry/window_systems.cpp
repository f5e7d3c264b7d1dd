// The table of window systems and the choice by KELVARIN_WINDOW_SYSTEM.
#include "platform/entry/window_systems.h"

#include <cstring>

#include "platform/backends/qt/qt_window_system.h"

namespace platform {

const std::vector<WindowSystemChoice>& windowSystemChoices()
{
    // Built on the first call and never changed, so the pointers chooseWindowSystem returns stay
    // valid.
    static const std::vector<WindowSystemChoice> choices = {
        {"qt", window::createQtWindowSystem},
    };
    return choices;
}

const WindowSystemChoice* chooseWindowSystem(const char* hint)
{
    const std::vector<WindowSystemChoice>& choices = windowSystemChoices();
    // front() needs at least one entry in the table.
    if (!hint || !*hint)
        return &choices.front();
    for (const WindowSystemChoice& choice : choices) {
        // The match is exact and case-sensitive: "QT" finds nothing and gives null.
        if (std::strcmp(choice.name, hint) == 0)
            return &choice;
    }
    return nullptr;
}

std::string windowSystemNames()
{
    std::string names;
    for (const WindowSystemChoice& choice : windowSystemChoices())
        names += (names.empty() ? "" : ", ") + std::string(choice.name);
    return names;
}

}  // namespace platform
