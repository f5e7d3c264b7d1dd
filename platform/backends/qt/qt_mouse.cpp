// Qt's button events as the model's button input.
#include "platform/backends/qt/qt_mouse.h"

#include <QMouseEvent>
#include <cmath>

#include "platform/api/win32_functions.h"
#include "platform/backends/qt/qt_native_window.h"
#include "platform/model/window_input.h"

namespace platform::window {

void postQtButton(QtNativeWindow* native, const QWidget* widget, const QMouseEvent* event,
                  bool down)
{
    UINT message = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case Qt::RightButton:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    case Qt::MiddleButton:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    default:
        return;
    }
    WPARAM flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= kMouseLeft;
    if (event->buttons() & Qt::RightButton)
        flags |= kMouseRight;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= kMouseShift;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= kMouseControl;
    const qreal ratio = widget->devicePixelRatioF();
    const int x = int(std::lround(event->position().x() * ratio));
    const int y = int(std::lround(event->position().y() * ratio));
    inputButton(native->window, message, flags, x, y);
}

}  // namespace platform::window
