// Qt's button events as the model's button input.
#pragma once

#include "platform/api/win32_types.h"

class QMouseEvent;
class QWidget;

namespace platform::window {

struct QtNativeWindow;

// Reports a button press or release to the model with the pointer in device
// pixels of `widget`; the model keeps which buttons are held.
void postQtButton(QtNativeWindow* native, const QWidget* widget, const QMouseEvent* event,
                  bool down);

}  // namespace platform::window
