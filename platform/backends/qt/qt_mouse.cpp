// Qt's button events as the model's button input.
#include "platform/backends/qt/qt_mouse.h"

#include <QMouseEvent>
#include <cmath>

#include "platform/backends/qt/qt_native_window.h"
#include "platform/model/window_input.h"

namespace platform::window {

// Turns one Qt press or release into a ButtonReport holding button, Shift and Control state and
// position, then passes it to inputButton for the native record's window.
void postQtButton(QtNativeWindow* native, const QWidget* widget, const QMouseEvent* event,
                  bool down)
{
    ButtonReport report;
    switch (event->button()) {
    case Qt::LeftButton:
        report.button = MouseButton::left;
        break;
    case Qt::RightButton:
        report.button = MouseButton::right;
        break;
    case Qt::MiddleButton:
        report.button = MouseButton::middle;
        break;
    default:
        // Other buttons, such as back and forward, end here and the model hears nothing of them.
        return;
    }
    report.pressed = down;
    if (event->modifiers() & Qt::ShiftModifier)
        report.modifiers |= kModifierShift;
    if (event->modifiers() & Qt::ControlModifier)
        report.modifiers |= kModifierControl;
    const qreal ratio = widget->devicePixelRatioF();
    // Scaling comes before rounding, so fractions of a logical pixel count: at ratio 1.5, x 10.4
    // gives 15.6 and reports 16.
    report.x = int(std::lround(event->position().x() * ratio));
    report.y = int(std::lround(event->position().y() * ratio));
    inputButton(native->window, report);
}

}  // namespace platform::window
