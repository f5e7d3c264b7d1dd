// Qt's key and mouse events as the model's input messages.
#pragma once

#include "platform/api/win32_types.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace platform::window {

struct QtNativeWindow;

// A key press or release for `window`.
void postQtKey(HWND window, const QKeyEvent* event);
// Button messages with the pointer in device pixels of `widget`.
void postQtButton(QtNativeWindow* native, const QWidget* widget, const QMouseEvent* event,
                  bool down);

}  // namespace platform::window
