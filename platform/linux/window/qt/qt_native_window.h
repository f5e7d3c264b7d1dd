// The Qt side of a top-level window: a QMainWindow with the class menu as its
// menu bar and a native GL window as its client area, and the Qt side of a
// dialog. Both turn Qt events into the model's messages.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>
#include <set>
#include <vector>

#include "platform/linux/resource_records.h"
#include "platform/linux/win32_types.h"

class QAction;
class QMenuBar;

namespace platform::window {

class QtMainWindow;
class QtClientWindow;

// One per window record, in HWND__::native. It outlives the widgets while a
// device context still draws into the GL window.
struct QtNativeWindow {
    HWND window = nullptr;
    QPointer<QtMainWindow> main;
    QPointer<QWidget> container;
    QPointer<QtClientWindow> client;
    std::vector<QAction*> menuTitles;
    QPointer<QDialog> dialog;
    std::set<UINT> heldKeys;
    QMargins assumedFrame;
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
void openQtMenu(HWND window, int index);
void createQtDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                    const std::vector<HICON>& icons);
// Deletes the native record once the window is gone and no surface is left.
void releaseNative(QtNativeWindow* native);

// The client area: a native OpenGL window in the pixel format the program asks.
class QtClientWindow : public QWindow {
public:
    explicit QtClientWindow(QtNativeWindow* native);

protected:
    void exposeEvent(QExposeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void postButton(QMouseEvent* event, bool down);
    QtNativeWindow* native_;
};

class QtMainWindow : public QMainWindow {
public:
    explicit QtMainWindow(QtNativeWindow* native);
    void applyOuterSize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QtNativeWindow* native_;
};

}  // namespace platform::window
