// The WindowSystem on Qt: polling, waiting, windows, dialogs, message boxes and surfaces.
#include "platform/backends/qt/qt_window_system.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <cstdio>

#include "platform/backends/qt/qt_accessibility.h"
#include "platform/backends/qt/qt_menu_bar.h"
#include "platform/backends/qt/qt_native_window.h"
#include "platform/system/diagnostics.h"

namespace platform::window {
namespace {

constexpr UINT kMessageBoxTypeMask = 0x0F;
constexpr UINT kOkCancel = 0x01;  // MB_OKCANCEL

class QtWindowSystem : public WindowSystem {
public:
    void poll() override
    {
        if (!QCoreApplication::instance())
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restoreCurrentContext();
    }

    // Sleeps in the event dispatcher until the display or a timer wakes it.
    void wait() override
    {
        ensureApplication();
        announceOwedFocus();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restoreCurrentContext();
    }

    // Showing, hiding and creating windows can composite them, which makes
    // Qt's own GL context current.
    void createWindow(HWND window) override
    {
        createQtMainWindow(window);
        restoreCurrentContext();
    }
    void showWindow(HWND window, int showCommand) override
    {
        const QtNativeWindow* native = nativeOf(window);
        if (native && native->dialog)
            showQtDialog(window, showCommand);
        else
            showQtWindow(window, showCommand);
        restoreCurrentContext();
    }
    void destroyWindow(HWND window) override
    {
        destroyQtWindow(window);
        restoreCurrentContext();
    }

    void createDialog(HWND dialog, const DialogTemplate& dialogTemplate,
                      const std::vector<HICON>& icons) override
    {
        createQtDialog(dialog, dialogTemplate, icons);
        restoreCurrentContext();
    }

    void activateWindow(HWND window) override { activateQtWindow(window); }

    int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override
    {
        ensureApplication();
        // The box's words go to stderr too, where a terminal or a log keeps
        // them after the box is gone, with the platform's reason for the
        // call that failed last, as a Win32 program would add GetLastError's.
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
        const std::string reason = lastFailure();
        if (!reason.empty())
            std::fprintf(stderr, "kelvarin: %s\n", reason.c_str());
        clearFailure();
        QtNativeWindow* native = nativeOf(owner);
        QWidget* parent = native && native->main ? static_cast<QWidget*>(native->main) : nullptr;
        const bool okCancel = (type & kMessageBoxTypeMask) == kOkCancel;
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(caption),
                        QString::fromLatin1(text),
                        okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
        const int result = box.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
        restoreCurrentContext();
        return result;
    }

    void openMenu(HWND window, int index) override { openQtMenu(nativeOf(window), index); }
    void beep() override { QApplication::beep(); }

    std::unique_ptr<GlSurface> createSurface(HWND window) override
    {
        return createQtSurface(window);
    }

    void describePicture(HWND window, const PictureDescription& description) override
    {
        describeQtPicture(nativeOf(window), description);
    }

    // Qt's device pixel ratio: the screen's own scale (a Wayland output's,
    // or X11's by QT_SCALE_FACTOR or the desktop's), which Qt applies to its
    // menus and dialogs.
    double displayScale(HWND window) override
    {
        ensureApplication();
        const QtNativeWindow* native = nativeOf(window);
        if (native && native->main && native->main->windowHandle())
            return native->main->windowHandle()->devicePixelRatio();
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 1.0;
    }
};

}  // namespace

std::unique_ptr<WindowSystem> createQtWindowSystem()
{
    return std::make_unique<QtWindowSystem>();
}

}  // namespace platform::window
