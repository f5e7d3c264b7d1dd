// The client area's widget.
#pragma once

#include <QWidget>

namespace platform::window {

struct QtNativeWindow;

// The client area: it takes the keyboard focus and the buttons. The program's
// frames are shown by its drawable (qt_client_drawable.h), which takes no input
// and where Qt never paints: only SwapBuffers changes what it shows.
class QtClientWidget : public QWidget {
public:
    explicit QtClientWidget(QtNativeWindow* native, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtNativeWindow* native_;
};

}  // namespace platform::window
