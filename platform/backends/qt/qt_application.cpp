// Qt's start-up, made with the first window, dialog or message box, and what
// every Qt window reaches through it.
#include <QApplication>
#include <QGuiApplication>

#include "platform/backends/qt/qt_native_window.h"
#include "platform/backends/qt/qt_platform_start.h"
#include "platform/model/window_system.h"
#include "platform/system/timeline.h"

namespace platform::window {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QtNativeWindow* nativeOf(HWND window)
{
    return static_cast<QtNativeWindow*>(nativeWindow(window));
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    choosePlatformOrExit();
    markTimeline("display chosen");
    static int argc = 1;
    static char name[] = "kelvarin";
    static char* argv[] = {name, nullptr};
    // The menu bar is the window's own, as its sizes have it, not one the
    // desktop shows elsewhere (asked over D-Bus when each bar is made).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    new QApplication(argc, argv);
    releaseDisplayChecks();
    QApplication::setQuitOnLastWindowClosed(false);
    markTimeline("QApplication ready");
}

}  // namespace platform::window
