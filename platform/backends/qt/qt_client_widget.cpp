// The client area's widget: the keyboard focus, its keys and buttons handed
// on as input, and the drawable kept over it as it moves and resizes.
#include "platform/backends/qt/qt_client_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/backends/qt/qt_key_map.h"
#include "platform/backends/qt/qt_mouse.h"
#include "platform/backends/qt/qt_native_window.h"

namespace platform::window {

QtClientWidget::QtClientWidget(QtNativeWindow* native, QWidget* parent)
    : QWidget(parent), native_(native)
{
    setFocusPolicy(Qt::StrongFocus);
}

void QtClientWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (native_->drawable)
        native_->drawable->fitTo(clientPixelRect(native_));
}

void QtClientWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (native_->drawable)
        native_->drawable->fitTo(clientPixelRect(native_));
    native_->awaitingStateSize = false;
    scheduleClientSizeReport(native_, true);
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
