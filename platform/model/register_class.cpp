// RegisterClassExA: the class menu is parsed from the program's resources
// once, here, so the rest of the layer only sees the parsed record.
#include "platform/api/win32_functions.h"
#include "platform/model/window_layer.h"
#include "platform/resources/resource_records.h"

WORD RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass)
        return 0;
    platform::MenuTemplate menu;
    const bool hasMenu =
        windowClass->lpszMenuName && platform::loadMenuTemplate(windowClass->lpszMenuName, &menu);
    return platform::registerWindowClass(windowClass, hasMenu ? &menu : nullptr);
}
