// The client area's input: keys, buttons and the keyboard focus.
#include "platform/backends/qt/qt_mouse.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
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

bool QtClientWidget::event(QEvent* event)
{
    // Every key is the program's: no Qt shortcut or mnemonic takes it, and
    // Tab does not move the focus away.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void QtClientWidget::keyPressEvent(QKeyEvent* event)
{
    postQtKey(native_->window, event);
}

void QtClientWidget::keyReleaseEvent(QKeyEvent* event)
{
    postQtKey(native_->window, event);
}

void QtClientWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    postQtButton(native_, this, event, true);
}

// The class asks for no double-click messages: a second press is a press.
void QtClientWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    postQtButton(native_, this, event, true);
}

void QtClientWidget::mouseReleaseEvent(QMouseEvent* event)
{
    postQtButton(native_, this, event, false);
}

}  // namespace platform::window
