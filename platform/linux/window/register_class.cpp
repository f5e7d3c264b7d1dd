// RegisterClassExA: the class menu is parsed from the program's resources
// once, here, so the rest of the layer only sees the parsed record.
#include "platform/linux/resource_records.h"
#include "platform/linux/win32_functions.h"
#include "platform/linux/window/window_layer.h"

WORD RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass)
        return 0;
    platform::MenuTemplate menu;
    const bool hasMenu =
        windowClass->lpszMenuName && platform::loadMenuTemplate(windowClass->lpszMenuName, &menu);
    return platform::registerWindowClass(windowClass, hasMenu ? &menu : nullptr);
}
