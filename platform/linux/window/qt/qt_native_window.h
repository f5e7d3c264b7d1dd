// The Qt side of a top-level window: a QMainWindow with the class menu as its
// menu bar and a GL widget as its client area, and the Qt side of a dialog.
// The widgets turn Qt events into the model's messages.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QPointer>
#include <set>
#include <vector>

#include "platform/linux/resource_records.h"
#include "platform/linux/win32_types.h"

class QAction;

namespace platform::window {

class QtMainWindow;
class QtClientWidget;

// One per window record, in HWND__::native. It outlives the widgets while a
// device context still draws for the client area.
struct QtNativeWindow {
    HWND window = nullptr;
    QPointer<QtMainWindow> main;
    QPointer<QtClientWidget> client;
    std::vector<QAction*> menuTitles;
    QPointer<QDialog> dialog;
    std::set<UINT> heldKeys;
    QMargins assumedFrame;
    QSize createdOuterSize;  // device pixels, applied until the frame is known
    bool frameKnown = false;      // the window manager's frame has been seen once
    bool stateJustChanged = false;  // maximised, restored or minimised since the last resize
    int programmaticChanges = 0;  // our own resizes and shows are not the user's sizing
    int surfaces = 0;
    bool destroyed = false;
};

QtNativeWindow* nativeOf(HWND window);
void ensureApplication();

void createQtMainWindow(HWND window);
void showQtWindow(HWND window, int showCommand);
void activateQtWindow(HWND window);
void destroyQtWindow(HWND window);
void createQtDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                    const std::vector<HICON>& icons);
// Deletes the native record once the window is gone and no surface is left.
void releaseNative(QtNativeWindow* native);
// Reports the client area's size in device pixels to the model.
void reportClientSize(QtNativeWindow* native, bool byUser);
// The client area's size in device pixels, cut to what the window shows.
QSize clientPixelSize(const QtNativeWindow* native);

// The client area. Qt composites it with the menu bar into the window, so it
// is shown the same way on X11 and Wayland; the program draws with the
// widget's own GL context, and its frames reach the widget's framebuffer
// through its device context (qt_gl_surface.cpp). Qt itself never draws in
// it: only SwapBuffers changes what it shows.
class QtClientWidget : public QOpenGLWidget {
public:
    explicit QtClientWidget(QtNativeWindow* native, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QtNativeWindow* native_;
};

class QtMainWindow : public QMainWindow {
public:
    explicit QtMainWindow(QtNativeWindow* native);
    void applyOuterSize();
    // The outer size in device pixels exactly, where logical ones round it.
    void fitInnerPixels();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QtNativeWindow* native_;
};

}  // namespace platform::window
