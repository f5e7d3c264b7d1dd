// The main window: creation, showing, sizes and states. Win32 sizes are the
// outer size, frame and caption included, in device pixels; Qt sizes the part
// inside the frame (menu bar included) in logical pixels.
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <xcb/xcb.h>

#include "platform/linux/timeline.h"
#include "platform/linux/win32_functions.h"
#include "platform/linux/window/qt/qt_accessibility.h"
#include "platform/linux/window/qt/qt_gl_surfaces.h"
#include "platform/linux/window/qt/qt_menu_bar.h"
#include "platform/linux/window/qt/qt_native_window.h"
#include "platform/linux/window/qt/qt_platform_start.h"
#include "platform/linux/window/window_input.h"
#include "platform/linux/window/window_records.h"
#include "platform/linux/window/window_system.h"

namespace platform::window {
namespace {

// The frame the window manager put around the last window; the guess for
// the next one until its own frame is known.
QMargins& lastFrame()
{
    static QMargins frame;
    return frame;
}

qreal pixelRatio(const QWidget* widget)
{
    if (widget && widget->windowHandle())
        return widget->windowHandle()->devicePixelRatio();
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio()
                                            : 1.0;
}

int toLogical(int pixels, qreal ratio)
{
    return int(std::lround(pixels / ratio));
}

int toPixels(int logical, qreal ratio)
{
    return int(std::lround(logical * ratio));
}

// The size of the window inside its frame in device pixels, as the X server
// has it; elsewhere what Qt's logical size makes of it.
QSize innerPixelSize(QWidget* main)
{
    xcb_connection_t* connection = x11Connection();
    if (connection && main->testAttribute(Qt::WA_WState_Created)) {
        const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(connection, xcb_window_t(main->winId()));
        if (xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, cookie, nullptr)) {
            const QSize size(reply->width, reply->height);
            free(reply);
            return size;
        }
    }
    const qreal ratio = pixelRatio(main);
    return QSize(toPixels(main->width(), ratio), toPixels(main->height(), ratio));
}

// Logical pixels round sizes that are odd at scale 2, or fractional at other
// scales, to what the scale allows; on X11 the window's own size can still be
// any number of device pixels, and is set so.
void setInnerPixelSize(QWidget* main, QSize size)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !main->testAttribute(Qt::WA_WState_Created) || size.isEmpty() ||
        innerPixelSize(main) == size)
        return;
    const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
    xcb_configure_window(connection, xcb_window_t(main->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
}

QPixmap pixmapOf(const HICON__* icon)
{
    if (!icon || icon->width <= 0 || icon->height <= 0 ||
        icon->argb.size() < size_t(icon->width) * size_t(icon->height))
        return QPixmap();
    const QImage image(reinterpret_cast<const uchar*>(icon->argb.data()), icon->width,
                       icon->height, icon->width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(image.copy());
}

UINT sizeTypeOf(const QWidget* main)
{
    if (main->isMinimized())
        return SIZE_MINIMIZED;
    return main->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// On the window's QWindow: a composited client area keeps the last frame,
// but Win32 repaints what is exposed, and a frame presented before the first
// exposure was lost.
class ExposeFilter : public QObject {
public:
    ExposeFilter(HWND window, QObject* parent) : QObject(parent), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A native GL window has exposures of its own, and the rest of the
        // window's are not the client area's.
        const QtNativeWindow* native = nativeOf(window_);
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && native &&
            !native->glWindow) {
            markTimeline("exposed");
            inputExposure(window_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HWND window_;
};

}  // namespace

// Win32 has a window on screen when ShowWindow returns; here the display
// exposes it a round trip later, and a frame drawn before that is lost and
// drawn again on exposure. Waiting for the exposure, within a limit, has the
// program's first frame presented instead.
void waitForClientExposure(QtNativeWindow* native)
{
    constexpr int kExposureLimitMs = 1000;
    const QDeadlineTimer deadline(kExposureLimitMs);
    // Wakes the wait when the display sends nothing; a timer may fire a
    // little early, and is started again for what is left.
    QTimer limit;
    limit.setSingleShot(true);
    const QPointer<QtMainWindow> main = native->main;
    while (main && main->isVisible() && !clientDrawableExposed(native) && !deadline.hasExpired()) {
        if (!limit.isActive())
            limit.start(std::max<qint64>(1, deadline.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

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

QRect clientPixelRect(const QtNativeWindow* native)
{
    if (!native->client || !native->main)
        return QRect();
    const qreal ratio = pixelRatio(native->main);
    const QRect client = native->client->geometry();
    const QSize inner = innerPixelSize(native->main);
    const int left = toPixels(client.left(), ratio);
    const int top = toPixels(client.top(), ratio);
    return QRect(left, top, std::max(0, std::min(toPixels(client.right() + 1, ratio), inner.width()) - left),
                 std::max(0, std::min(toPixels(client.bottom() + 1, ratio), inner.height()) - top));
}

void reportClientSize(QtNativeWindow* native, bool byUser)
{
    const HWND__* w = liveWindow(native->window);
    if (!w || !native->main || !native->client)
        return;
    const UINT type = sizeTypeOf(native->main);
    const qreal ratio = pixelRatio(native->main);
    if (native->main->isVisible() && type != SIZE_MINIMIZED) {
        const QSize inner = innerPixelSize(native->main);
        const QMargins frame = native->main->windowHandle() ? native->main->windowHandle()->frameMargins()
                                                             : QMargins();
        inputOuterSize(native->window, inner.width() + toPixels(frame.left() + frame.right(), ratio),
                       inner.height() + toPixels(frame.top() + frame.bottom(), ratio));
    }
    const QSize client = type == SIZE_MINIMIZED ? QSize(0, 0) : clientPixelSize(native);
    // The new size that follows a change of state (a restore) is the window
    // manager's, not the user dragging the frame.
    const bool sizing = byUser && type == SIZE_RESTORED && native->programmaticChanges == 0 &&
                        !native->stateJustChanged;
    if (byUser)
        native->stateJustChanged = false;
    inputClientSize(native->window, client.width(), client.height(), type, sizing);
}

QtClientWidget::QtClientWidget(QtNativeWindow* native, QWidget* parent) : QWidget(parent), native_(native)
{
    setFocusPolicy(Qt::StrongFocus);
}

void QtClientWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitClientDrawable(native_);
}

void QtClientWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitClientDrawable(native_);
    reportClientSize(native_, true);
}

QtMainWindow::QtMainWindow(QtNativeWindow* native) : native_(native) {}

void QtMainWindow::applyOuterSize()
{
    const HWND__* w = liveWindow(native_->window);
    if (!w)
        return;
    const QMargins frame = native_->frameKnown ? windowHandle()->frameMargins() : lastFrame();
    native_->assumedFrame = frame;
    const qreal ratio = pixelRatio(this);
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    ++native_->programmaticChanges;
    setMinimumSize(std::max(0, toLogical(w->minTrackSize.x, ratio) - frameWidth),
                   std::max(0, toLogical(w->minTrackSize.y, ratio) - frameHeight));
    const QSize outer = native_->createdOuterSize;
    resize(toLogical(outer.width(), ratio) - frameWidth, toLogical(outer.height(), ratio) - frameHeight);
    fitInnerPixels();
    --native_->programmaticChanges;
}

void QtMainWindow::fitInnerPixels()
{
    const HWND__* w = liveWindow(native_->window);
    if (!w || windowState() != Qt::WindowNoState)
        return;
    const qreal ratio = pixelRatio(this);
    const QMargins frame = native_->assumedFrame;
    const QSize outer = native_->createdOuterSize;
    setInnerPixelSize(this, QSize(outer.width() - toPixels(frame.left() + frame.right(), ratio),
                                  outer.height() - toPixels(frame.top() + frame.bottom(), ratio)));
}

void QtMainWindow::closeEvent(QCloseEvent* event)
{
    // The program decides: the close box only asks, as WM_CLOSE.
    event->ignore();
    inputCloseRequest(native_->window);
}

void QtMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        native_->stateJustChanged = true;
        reportClientSize(native_, false);
    }
    QMainWindow::changeEvent(event);
}

bool QtMainWindow::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The outer size was set with a guessed frame. The first time the
        // window manager's own frame shows, the size is set again with it;
        // from then on every size is the window manager's and only reported.
        if (!native_->frameKnown && windowHandle() && isVisible() &&
            windowHandle()->frameMargins() != native_->assumedFrame) {
            native_->frameKnown = true;
            lastFrame() = windowHandle()->frameMargins();
            if (windowState() == Qt::WindowNoState)
                applyOuterSize();
        }
        break;
    default:
        break;
    }
    return result;
}

void createQtMainWindow(HWND window)
{
    ensureApplication();
    const HWND__* w = liveWindow(window);
    const WindowClass* windowClass = w->windowClass;
    // X11's WM_CLASS comes from the application name when the first native
    // window is made.
    if (windowClass && !windowClass->name.empty() &&
        QCoreApplication::applicationName() == QStringLiteral("kelvarin"))
        QCoreApplication::setApplicationName(QString::fromLatin1(windowClass->name.c_str()));

    auto* native = new QtNativeWindow;
    native->window = window;
    setNativeWindow(window, native);
    native->main = new QtMainWindow(native);
    native->client = new QtClientWidget(native, native->main);
    native->main->setCentralWidget(native->client);
    makeClientAccessible(native);
    createClientDrawable(native);

    native->main->setWindowTitle(QString::fromLatin1(w->title.c_str()));
    if (windowClass) {
        QIcon icon;
        for (const HICON__* i : {windowClass->info.hIcon, windowClass->info.hIconSm}) {
            const QPixmap pixmap = pixmapOf(i);
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
        }
        if (!icon.isNull())
            native->main->setWindowIcon(icon);
        if (windowClass->info.hCursor && windowClass->info.hCursor->systemCursor)
            native->client->setCursor(Qt::ArrowCursor);
        if (windowClass->hasMenu)
            buildQtMenuBar(native, windowClass->menu);
    }
    native->createdOuterSize = QSize(w->outerWidth, w->outerHeight);
    native->main->winId();
    native->main->applyOuterSize();
    native->main->windowHandle()->installEventFilter(new ExposeFilter(window, native->main));

    // Until the first show lays the window out, the client area is what the
    // menu bar leaves of the size inside the frame.
    const qreal ratio = pixelRatio(native->main);
    const int menuHeight = windowClass && windowClass->hasMenu
                               ? native->main->menuBar()->sizeHint().height()
                               : 0;
    const QSize inner = innerPixelSize(native->main);
    inputInitialClientSize(window, inner.width(), std::max(0, inner.height() - toPixels(menuHeight, ratio)));
    markTimeline("window created");
}

void showQtWindow(HWND window, int showCommand)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native)
        return;
    QWidget* widget = native->main ? static_cast<QWidget*>(native->main) : native->dialog.data();
    if (!widget)
        return;
    ++native->programmaticChanges;
    switch (showCommand) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    default:
        if (widget->isMinimized())
            widget->showNormal();
        else
            widget->show();
        // Showing puts back the size Qt has in logical pixels.
        if (native->main)
            native->main->fitInnerPixels();
        break;
    }
    --native->programmaticChanges;
    markTimeline("shown");
    if (showCommand != SW_HIDE && showCommand != SW_SHOWMINIMIZED && showCommand != SW_MINIMIZE) {
        activateQtWindow(window);
        // Without GL in a composited client area Qt cannot draw the window:
        // the program is to find that out and say so before anything is drawn.
        if (native->main && native->client && clientDrawableUsable(native))
            waitForClientExposure(native);
    }
}

void activateQtWindow(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native)
        return;
    if (native->main) {
        native->main->raise();
        native->main->activateWindow();
        if (native->client)
            native->client->setFocus(Qt::ActiveWindowFocusReason);
    } else if (native->dialog) {
        native->dialog->raise();
        native->dialog->activateWindow();
    }
}

void destroyQtWindow(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native)
        return;
    setNativeWindow(window, nullptr);
    native->destroyed = true;
    if (native->main)
        native->main->hide();
    if (native->dialog)
        native->dialog->hide();
    releaseNative(native);
}

void releaseNative(QtNativeWindow* native)
{
    if (!native->destroyed || native->surfaces > 0)
        return;
    // Procedures never run inside Qt's event handlers, so nothing of these
    // widgets is on the stack here.
    destroyNativeGlWindow(native);
    delete native->main.data();
    delete native->dialog.data();
    delete native;
}

}  // namespace platform::window
