// Qt's key and mouse events as the model's input messages.
#pragma once

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace platform::window {

struct QtNativeWindow;

// WM_KEYDOWN / WM_KEYUP, or their WM_SYS forms while Alt is held and for F10.
void postQtKey(QtNativeWindow* native, const QKeyEvent* event, bool down);
// Button messages with the pointer in device pixels of `widget`.
void postQtButton(QtNativeWindow* native, const QWidget* widget, const QMouseEvent* event, bool down);

}  // namespace platform::window
