// The main window: creation, showing, sizes and states. Win32 sizes are the
// outer size, frame and caption included, in device pixels; Qt sizes the part
// inside the frame (menu bar included) in logical pixels.
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/api/win32_functions.h"
#include "platform/backends/qt/qt_accessibility.h"
#include "platform/backends/qt/qt_icons.h"
#include "platform/backends/qt/qt_menu_bar.h"
#include "platform/backends/qt/qt_native_window.h"
#include "platform/model/window_input.h"
#include "platform/model/window_system.h"
#include "platform/system/timeline.h"

namespace platform::window {
namespace {

// Every native record until releaseNative takes it (newNativeRecord).
std::vector<std::unique_ptr<QtNativeWindow>>& nativeRecords()
{
    static std::vector<std::unique_ptr<QtNativeWindow>> records;
    return records;
}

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

// The size of the window inside its frame in device pixels, as the display
// has it.
QSize innerPixelSize(const QtNativeWindow* native)
{
    if (native->drawable) {
        const QSize size = native->drawable->windowPixelSize();
        if (size.isValid())
            return size;
    }
    const qreal ratio = pixelRatio(native->main);
    return QSize(toPixels(native->main->width(), ratio), toPixels(native->main->height(), ratio));
}

QMargins framePixels(const QtNativeWindow* native)
{
    return native->drawable ? native->drawable->framePixels() : QMargins();
}

QPixmap pixmapOf(const HICON__* icon)
{
    const QImage image = imageOfIcon(icon);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

UINT sizeTypeOf(const QWidget* main)
{
    if (main->isMinimized())
        return SIZE_MINIMIZED;
    return main->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// The largest side of a window OpenGL draws: GL_MAX_VIEWPORT_DIMS of Mesa's
// drivers (llvmpipe's among them) and of most others. llvmpipe's rasteriser
// crashed in a larger one, which Qt makes at a scale where the menu bar
// alone is that tall.
constexpr int kLargestDrawnSide = 16384;

// A scale at which the window cannot be drawn ends the program with a
// message, as a display it cannot draw on does; at any other scale the
// window manager may not make the window larger than that either.
void refuseSizesNoGlDraws(QtMainWindow* main)
{
    const qreal ratio = pixelRatio(main);
    // Laid out as it will be shown: the menu bar's height follows its font.
    main->ensurePolished();
    if (main->layout())
        main->layout()->activate();
    const QSize logical = main->size().expandedTo(main->minimumSizeHint());
    const int width = toPixels(logical.width(), ratio);
    const int height = toPixels(logical.height(), ratio);
    if (width > kLargestDrawnSide || height > kLargestDrawnSide) {
        std::fprintf(stderr,
                     "kelvarin: at this screen's scale (%g device pixels a pixel, from "
                     "QT_SCALE_FACTOR, QT_FONT_DPI or the desktop) the window needs %d x %d "
                     "device pixels, more than OpenGL can draw (%d x %d at most).\n",
                     double(ratio), width, height, kLargestDrawnSide, kLargestDrawnSide);
        std::exit(1);
    }
    main->setMaximumSize(toLogical(kLargestDrawnSide, ratio), toLogical(kLargestDrawnSide, ratio));
}

}  // namespace

QRect clientPixelRect(const QtNativeWindow* native)
{
    if (!native->client || !native->main)
        return QRect();
    const qreal ratio = pixelRatio(native->main);
    const QRect client = native->client->geometry();
    const QSize inner = innerPixelSize(native);
    const int left = toPixels(client.left(), ratio);
    const int top = toPixels(client.top(), ratio);
    return QRect(left, top,
                 std::max(0, std::min(toPixels(client.right() + 1, ratio), inner.width()) - left),
                 std::max(0, std::min(toPixels(client.bottom() + 1, ratio), inner.height()) - top));
}

void reportClientSize(QtNativeWindow* native, bool byUser)
{
    if (!windowFacts(native->window).alive || !native->main || !native->client)
        return;
    const UINT type = sizeTypeOf(native->main);
    native->sizeAtLastReport = native->main->size();
    if (native->main->isVisible() && type != SIZE_MINIMIZED) {
        const QSize inner = innerPixelSize(native);
        const QMargins frame = framePixels(native);
        inputOuterSize(native->window, inner.width() + frame.left() + frame.right(),
                       inner.height() + frame.top() + frame.bottom());
    }
    const QSize client = type == SIZE_MINIMIZED ? QSize(0, 0) : clientPixelRect(native).size();
    // The new size that follows a change of state (a restore) is the window
    // manager's, not the user dragging the frame.
    const bool sizing = byUser && type == SIZE_RESTORED && native->programmaticChanges == 0 &&
                        !native->stateJustChanged;
    if (byUser)
        native->stateJustChanged = false;
    inputClientSize(native->window, client.width(), client.height(), type, sizing);
}

// A window manager's change of state comes as a new state and a new size,
// in either order, each with an event of its own; Win32 sends one WM_SIZE
// with the final state and size. What one batch of the display's events
// changed is reported once, when the batch has been handled.
void scheduleClientSizeReport(QtNativeWindow* native, bool byUser)
{
    if (native->awaitingStateSize)
        return;
    // Our own resizes are not the user's, however late they are reported.
    native->sizeReportByUser =
        native->sizeReportByUser || (byUser && native->programmaticChanges == 0);
    if (native->sizeReportPending || !native->main)
        return;
    native->sizeReportPending = true;
    QTimer::singleShot(0, native->main, [native] { flushClientSizeReport(native); });
}

void flushClientSizeReport(QtNativeWindow* native)
{
    if (!native->sizeReportPending)
        return;
    native->sizeReportPending = false;
    const bool byUser = native->sizeReportByUser;
    native->sizeReportByUser = false;
    reportClientSize(native, byUser);
}

QtMainWindow::QtMainWindow(QtNativeWindow* native) : native_(native) {}

// Win32's sizes, frame included, less the frame: the size inside it in
// device pixels.
QSize QtMainWindow::innerPixels(QSize outer) const
{
    const QMargins& frame = native_->assumedFrame;
    return QSize(std::max(0, outer.width() - frame.left() - frame.right()),
                 std::max(0, outer.height() - frame.top() - frame.bottom()));
}

void QtMainWindow::applyOuterSize()
{
    const WindowFacts w = windowFacts(native_->window);
    if (!w.alive)
        return;
    native_->assumedFrame = native_->frameKnown ? framePixels(native_) : lastFrame();
    const qreal ratio = pixelRatio(this);
    ++native_->programmaticChanges;
    // Qt's own minimum, in logical pixels, never above the exact one.
    const QSize minimum = innerPixels(QSize(w.minTrackSize.x, w.minTrackSize.y));
    setMinimumSize(int(minimum.width() / ratio), int(minimum.height() / ratio));
    const QSize inner = innerPixels(native_->createdOuterSize);
    resize(toLogical(inner.width(), ratio), toLogical(inner.height(), ratio));
    fitInnerPixels();
    --native_->programmaticChanges;
}

void QtMainWindow::fitInnerPixels()
{
    const WindowFacts w = windowFacts(native_->window);
    if (!w.alive || !native_->drawable)
        return;
    native_->drawable->setSizeHintPixels(innerPixels(QSize(w.minTrackSize.x, w.minTrackSize.y)));
    if (windowState() == Qt::WindowNoState)
        native_->drawable->setWindowPixelSize(innerPixels(native_->createdOuterSize));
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
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // Maximising and restoring come with a new size, which may come in a
        // later batch, however late a loaded machine brings it: while the size
        // is still the one last reported, the message waits for it, within a
        // limit only for a window manager that keeps the size.
        if (!isMinimized() && !(old & Qt::WindowMinimized) &&
            bool(old & Qt::WindowMaximized) != isMaximized() &&
            size() == native_->sizeAtLastReport) {
            constexpr int kKeptSizeLimitMs = 1500;
            native_->awaitingStateSize = true;
            QtNativeWindow* native = native_;
            // Only this change's limit ends this change's wait.
            const unsigned change = ++native_->stateChanges;
            QTimer::singleShot(kKeptSizeLimitMs, this, [native, change] {
                if (native->awaitingStateSize && native->stateChanges == change) {
                    native->awaitingStateSize = false;
                    scheduleClientSizeReport(native, false);
                }
            });
        } else {
            scheduleClientSizeReport(native_, false);
        }
    }
    QMainWindow::changeEvent(event);
}

// The outer size was set with a guessed frame. The first time the window
// manager's own frame is known, or Qt's decoration is made, the size is set
// again with it; from then on every size is the window manager's and only
// reported.
void QtMainWindow::noticeFrame()
{
    // A frame not said yet is not a frame of nothing: the next window's guess
    // would be lost, and its outer size with it.
    if (native_->frameKnown || !windowHandle() || !isVisible() || !native_->drawable ||
        !native_->drawable->frameKnown() || framePixels(native_) == native_->assumedFrame)
        return;
    native_->frameKnown = true;
    lastFrame() = framePixels(native_);
    if (windowState() == Qt::WindowNoState)
        applyOuterSize();
}

bool QtMainWindow::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        noticeFrame();
        break;
    default:
        break;
    }
    return result;
}

void createQtMainWindow(HWND window)
{
    ensureApplication();
    const WindowFacts w = windowFacts(window);
    // X11's WM_CLASS comes from the application name when the first native
    // window is made.
    if (!w.className.empty() && QCoreApplication::applicationName() == QStringLiteral("kelvarin"))
        QCoreApplication::setApplicationName(QString::fromLatin1(w.className.c_str()));

    QtNativeWindow* native = newNativeRecord(window);
    native->main = new QtMainWindow(native);
    native->client = new QtClientWidget(native, native->main);
    native->main->setCentralWidget(native->client);
    makeClientAccessible(native);
    native->drawable = createClientDrawable(native);

    native->main->setWindowTitle(QString::fromLatin1(w.title.c_str()));
    QIcon icon;
    for (const HICON__* i : {w.icon, w.smallIcon}) {
        const QPixmap pixmap = pixmapOf(i);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    if (!icon.isNull())
        native->main->setWindowIcon(icon);
    if (w.cursor && w.cursor->systemCursor)
        native->client->setCursor(Qt::ArrowCursor);
    if (w.menu)
        buildQtMenuBar(native, *w.menu);
    // Sized before its native window is made: a compositor is handed the
    // first buffer at the size the window has then.
    native->createdOuterSize = QSize(w.outerWidth, w.outerHeight);
    native->main->applyOuterSize();
    refuseSizesNoGlDraws(native->main);
    native->main->winId();
    native->main->fitInnerPixels();

    // Until the first show lays the window out, the client area is what the
    // menu bar leaves of the size inside the frame.
    const qreal ratio = pixelRatio(native->main);
    const int menuHeight = w.menu ? native->main->menuBar()->sizeHint().height() : 0;
    const QSize inner = innerPixelSize(native);
    inputInitialClientSize(window, inner.width(),
                           std::max(0, inner.height() - toPixels(menuHeight, ratio)));
    markTimeline("window created");
}

void showQtWindow(HWND window, int showCommand)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native || !native->main)
        return;
    QtMainWindow* main = native->main;
    ++native->programmaticChanges;
    switch (showCommand) {
    case SW_HIDE:
        main->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        main->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        main->showMaximized();
        break;
    default:
        if (main->isMinimized())
            main->showNormal();
        else
            main->show();
        // Shown, the window has the size its layout asks at this scale.
        refuseSizesNoGlDraws(main);
        // A decoration Qt draws itself is made as the window is shown,
        // before the compositor sizes it and the first buffer goes out.
        main->noticeFrame();
        // Showing puts back the size Qt has in logical pixels.
        main->fitInnerPixels();
        break;
    }
    // Win32 has sent the size message by the time ShowWindow returns.
    flushClientSizeReport(native);
    --native->programmaticChanges;
    markTimeline("shown");
    if (showCommand != SW_HIDE && showCommand != SW_SHOWMINIMIZED && showCommand != SW_MINIMIZE) {
        activateQtWindow(window);
        // Without GL in a composited client area Qt cannot draw the window:
        // the program is to find that out and say so before anything is drawn.
        if (native->main && native->client && native->drawable && native->drawable->usable())
            native->drawable->waitUntilExposed();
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
    native->drawable.reset();
    delete native->main.data();
    delete native->dialog.data();
    auto& records = nativeRecords();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [native](const auto& record) { return record.get() == native; }),
                  records.end());
}

QtNativeWindow* newNativeRecord(HWND window)
{
    nativeRecords().push_back(std::make_unique<QtNativeWindow>());
    QtNativeWindow* native = nativeRecords().back().get();
    native->window = window;
    setNativeWindow(window, native);
    return native;
}

}  // namespace platform::window
