// The drawable chosen per window, its exposures and its wait for the first, and the surfaces'
// share.
#include "platform/backends/qt/qt_client_drawable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "platform/backends/qt/qt_native_window.h"
#include "platform/backends/qt/qt_window_system.h"
#include "platform/model/window_input.h"
#include "platform/model/window_system.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"

namespace platform::window {

std::unique_ptr<ClientDrawable> createClientDrawable(QtNativeWindow* native)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return createX11GlxDrawable(native);
    return createCompositedDrawable(native);
}

namespace {

// A window's exposures are its QWindow's, made with its native window.
class ExposureWatch : public QObject {
public:
    // The main widget is watched for a new native window, and that window for its exposures. The
    // call to watchWindow() here covers a window that exists already.
    ExposureWatch(QtNativeWindow* native, QObject* parent) : QObject(parent), native_(native)
    {
        native_->main->installEventFilter(this);
        watchWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && watched == native_->main) {
            watchWindow();
        } else if (event->type() == QEvent::Expose && watched == watched_ &&
                   watched_->isExposed() && native_->drawable &&
                   native_->drawable->showsInWindow()) {
            markTimeline("exposed");
            inputExposure(native_->window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watchWindow()
    {
        QWindow* window = native_->main->windowHandle();
        // WinIdChange can come with no window or with the one already watched; neither needs a new
        // filter. watched_ turns null by itself when its window is destroyed.
        if (window && window != watched_) {
            window->installEventFilter(this);
            watched_ = window;
        }
    }

    QtNativeWindow* native_;
    QPointer<QWindow> watched_;
};

}  // namespace

void ClientDrawable::watchWindowExposures()
{
    // Owned by the main widget, and deleted with it.
    new ExposureWatch(native_, native_->main);
}

void ClientDrawable::waitUntilExposed()
{
    constexpr int kExposureLimitMs = 1000;
    const QDeadlineTimer deadline(kExposureLimitMs);
    // Wakes the wait when the display sends nothing; a timer may fire a
    // little early, and is started again for what is left.
    QTimer limit;
    limit.setSingleShot(true);
    // Handlers run by processEvents() may destroy the window, so the guarded pointer is tested
    // first in each round.
    const QPointer<QtMainWindow> main = native_->main;
    while (main && main->isVisible() && !exposed() && !deadline.hasExpired()) {
        // If the timer fires at 998 ms, the deadline has not passed and it is started again for 2
        // ms. The minimum of 1 keeps a remainder that has just reached 0 from becoming a zero
        // interval.
        if (!limit.isActive())
            limit.start(std::max<qint64>(1, deadline.remainingTime()));
        // Sleeps until some event arrives, so without the timer a silent display would hold the
        // program here past the limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QtClientSurface::QtClientSurface(QtNativeWindow* native) : native_(native)
{
    ++native_->surfaces;
}

QtClientSurface::~QtClientSurface()
{
    // The count drops first, so releaseNative() finds the record without this surface.
    --native_->surfaces;
    releaseNative(native_);
}

QSize QtClientSurface::clientSize() const
{
    const WindowFacts w = windowFacts(native_->window);
    // A default QSize is -1 by -1, so pixelWidth() and pixelHeight() give -1 once the window is no
    // longer alive.
    return w.alive ? QSize(int(w.client.right), int(w.client.bottom)) : QSize();
}

std::unique_ptr<GlSurface> createQtSurface(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native || !native->client || !native->drawable) {
        reportFailure("GL surface: the window has no Qt client area to draw in");
        return nullptr;
    }
    return native->drawable->createSurface();
}

}  // namespace platform::window
