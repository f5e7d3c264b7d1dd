// The Qt side of a top-level window: a QMainWindow with the class menu as its
// menu bar and a widget as its client area, and the Qt side of a dialog. The
// widgets report Qt's events to the model (window_input.h), which makes the
// messages.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/api/win32_types.h"
#include "platform/backends/qt/qt_client_drawable.h"
#include "platform/backends/qt/qt_client_widget.h"
#include "platform/resources/resource_records.h"

class QAction;
struct xcb_connection_t;

namespace platform::window {

class QtMainWindow;

// One per window record, in HWND__::native. It outlives the widgets while a
// device context still draws for the client area.
struct QtNativeWindow {
    HWND window = nullptr;
    QPointer<QtMainWindow> main;
    QPointer<QtClientWidget> client;
    std::unique_ptr<ClientDrawable> drawable;  // main windows only
    std::vector<QAction*> menuTitles;
    QPointer<QDialog> dialog;
    QMargins assumedFrame;          // device pixels
    QSize createdOuterSize;         // device pixels, applied until the frame is known
    bool frameKnown = false;        // the window manager's frame has been seen once
    bool stateJustChanged = false;  // maximised, restored or minimised since the last resize
    int programmaticChanges = 0;    // our own resizes and shows are not the user's sizing
    bool sizeReportPending = false;
    bool sizeReportByUser = false;
    bool awaitingStateSize = false;  // maximised or restored, its new size still to come
    QSize sizeAtLastReport;          // the main window's, in logical pixels
    unsigned stateChanges = 0;       // maximises and restores so far
    int surfaces = 0;
    bool destroyed = false;
};

QtNativeWindow* nativeOf(HWND window);
// A new native record for `window`, kept until releaseNative deletes it.
// Those still kept when the program ends (a display that dies has Qt end it
// with windows open) go with the program's other statics.
QtNativeWindow* newNativeRecord(HWND window);
void ensureApplication();
// The X server's connection; null on other platforms.
xcb_connection_t* x11Connection();

void createQtMainWindow(HWND window);
void showQtWindow(HWND window, int showCommand);
void activateQtWindow(HWND window);
void destroyQtWindow(HWND window);
void createQtDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                    const std::vector<HICON>& icons);
void showQtDialog(HWND dialog, int showCommand);
// Deletes the native record once the window is gone and no surface is left.
void releaseNative(QtNativeWindow* native);
// Reports the client area's size in device pixels to the model.
void reportClientSize(QtNativeWindow* native, bool byUser);
// The same once the display's events of the moment have been handled, and at
// once if that is still to come.
void scheduleClientSizeReport(QtNativeWindow* native, bool byUser);
void flushClientSizeReport(QtNativeWindow* native);
// The client area in device pixels inside the window, cut to what it shows.
QRect clientPixelRect(const QtNativeWindow* native);

class QtMainWindow : public QMainWindow {
public:
    explicit QtMainWindow(QtNativeWindow* native);
    void applyOuterSize();
    // The outer size in device pixels exactly, where logical ones round it.
    void fitInnerPixels();
    // Sets the outer size again once the real frame is known.
    void noticeFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QSize innerPixels(QSize outer) const;

    QtNativeWindow* native_;
};

}  // namespace platform::window
