// The modal dialogs that are running, innermost last.
#pragma once

#include "platform/api/win32_types.h"

namespace platform::window {

// The innermost running modal dialog, or null.
HWND activeDialog();
void resetDialogs();

}  // namespace platform::window
