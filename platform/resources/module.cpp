// The program is one module; its handle stands for the embedded resources.
#include "platform/api/win32_functions.h"

namespace {
char programModule;
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    if (moduleName != nullptr)
        return nullptr;  // no other module is loaded
    return reinterpret_cast<HMODULE>(&programModule);
}
