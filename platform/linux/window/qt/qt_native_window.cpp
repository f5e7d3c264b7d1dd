#include "platform/linux/window/qt/qt_native_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWindowStateChangeEvent>
#include <cmath>

#include "platform/linux/win32_functions.h"
#include "platform/linux/window/message_queue.h"
#include "platform/linux/window/qt/qt_key_map.h"
#include "platform/linux/window/qt/qt_platform_start.h"
#include "platform/linux/window/window_records.h"

namespace platform::window {
namespace {

// Right-justifies what follows a menu bar separator (Win32's
// MFT_RIGHTJUSTIFY) and leaves Alt to the program's own key messages.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* menuBarStyle()
{
    static QPointer<MenuBarStyle> style;
    if (!style) {
        style = new MenuBarStyle;
        style->setParent(qApp);
    }
    return style;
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

QSurfaceFormat clientFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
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

void reportClientSize(QtNativeWindow* native, bool byUser)
{
    HWND__* w = liveWindow(native->window);
    if (!w || !native->main || !native->container)
        return;
    const qreal ratio = pixelRatio(native->main);
    UINT type = SIZE_RESTORED;
    if (native->main->isMinimized())
        type = SIZE_MINIMIZED;
    else if (native->main->isMaximized())
        type = SIZE_MAXIMIZED;
    const QRect frame = native->main->frameGeometry();
    if (native->main->isVisible() && type != SIZE_MINIMIZED) {
        w->outerWidth = toPixels(frame.width(), ratio);
        w->outerHeight = toPixels(frame.height(), ratio);
    }
    const int width = type == SIZE_MINIMIZED ? 0 : toPixels(native->container->width(), ratio);
    const int height = type == SIZE_MINIMIZED ? 0 : toPixels(native->container->height(), ratio);
    clientResized(native->window, width, height, type,
                  byUser && type == SIZE_RESTORED && native->programmaticChanges == 0);
}

void postKey(QtNativeWindow* native, QKeyEvent* event, bool down)
{
    const UINT vk = virtualKeyForQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (!vk)
        return;
    if (!down && event->isAutoRepeat())
        return;  // Win32 repeats only the key-down
    const bool alt = (event->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    const bool system = alt || vk == VK_F10;
    const quint32 scan = event->nativeScanCode() >= 8 ? (event->nativeScanCode() - 8) & 0xff : 0;
    LPARAM lParam = 1 | LPARAM(scan << 16) | (isExtendedKey(vk) ? kKeyExtended : 0) |
                    (alt ? kKeyAltDown : 0);
    if (down) {
        if (event->isAutoRepeat() || native->heldKeys.count(vk))
            lParam |= kKeyWasDown;
        native->heldKeys.insert(vk);
        const QString text = event->text();
        const unsigned character =
            !text.isEmpty() && text.at(0).unicode() <= 0xff ? text.at(0).unicode() : 0;
        postInput(native->window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam, character);
    } else {
        native->heldKeys.erase(vk);
        lParam |= kKeyWasDown | kKeyReleased;
        postInput(native->window, system ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
    }
}

// On the container that holds the GL window: it has the keyboard focus.
class ContainerFilter : public QObject {
public:
    explicit ContainerFilter(QtNativeWindow* native, QObject* parent)
        : QObject(parent), native_(native)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every key is the program's: no Qt shortcut or mnemonic takes it.
            event->accept();
            return true;
        case QEvent::KeyPress:
            postKey(native_, static_cast<QKeyEvent*>(event), true);
            return true;
        case QEvent::KeyRelease:
            postKey(native_, static_cast<QKeyEvent*>(event), false);
            return true;
        case QEvent::FocusIn:
            // The container keeps the focus itself: the GL window takes none.
            return true;
        case QEvent::Resize:
            reportClientSize(native_, true);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QtNativeWindow* native_;
};

QString menuText(const std::string& text)
{
    return QString::fromLatin1(text.c_str());
}

void addMenuItems(QMenu* menu, const std::vector<MenuItem>& items, HWND window)
{
    for (const MenuItem& item : items) {
        if (item.type & MFT_SEPARATOR) {
            menu->addSeparator();
        } else if (item.popup) {
            addMenuItems(menu->addMenu(menuText(item.text)), item.children, window);
        } else {
            QAction* action = menu->addAction(menuText(item.text));
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, [window, id] {
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
            action->setEnabled((item.state & MFS_GRAYED) == 0);
            if (item.state & MFS_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    }
}

void buildMenuBar(QtNativeWindow* native, const MenuTemplate& menu)
{
    QMenuBar* bar = native->main->menuBar();
    bar->setStyle(menuBarStyle());
    bool rightJustified = false;
    for (const MenuItem& item : menu.items) {
        if ((item.type & MFT_RIGHTJUSTIFY) && !rightJustified) {
            bar->addSeparator();
            rightJustified = true;
        }
        QAction* title = nullptr;
        if (item.popup) {
            QMenu* popup = bar->addMenu(menuText(item.text));
            addMenuItems(popup, item.children, native->window);
            title = popup->menuAction();
        } else if (!(item.type & MFT_SEPARATOR)) {
            title = bar->addAction(menuText(item.text));
            const UINT id = item.id;
            const HWND window = native->window;
            QObject::connect(title, &QAction::triggered, [window, id] {
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
        }
        native->menuTitles.push_back(title);
    }
}

}  // namespace

QtNativeWindow* nativeOf(HWND window)
{
    HWND__* w = liveWindow(window);
    return w ? static_cast<QtNativeWindow*>(w->native) : nullptr;
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    choosePlatformOrExit();
    static int argc = 1;
    static char name[] = "kelvarin";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    releaseDisplayChecks();
    QApplication::setQuitOnLastWindowClosed(false);
}

QtClientWindow::QtClientWindow(QtNativeWindow* native) : native_(native)
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(clientFormat());
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void QtClientWindow::exposeEvent(QExposeEvent*)
{
    // A frame presented before the window was exposed is lost, so every
    // exposure, the first included, asks for a repaint.
    if (isExposed())
        InvalidateRect(native_->window, nullptr, TRUE);
}

void QtClientWindow::postButton(QMouseEvent* event, bool down)
{
    UINT message = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case Qt::RightButton:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    case Qt::MiddleButton:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    default:
        return;
    }
    WPARAM flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= kMouseLeft;
    if (event->buttons() & Qt::RightButton)
        flags |= kMouseRight;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= kMouseShift;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= kMouseControl;
    const qreal ratio = devicePixelRatio();
    const int x = int(std::lround(event->position().x() * ratio));
    const int y = int(std::lround(event->position().y() * ratio));
    postInput(native_->window, message, flags, MAKELPARAM(x, y));
}

void QtClientWindow::mousePressEvent(QMouseEvent* event)
{
    if (native_->container)
        native_->container->setFocus(Qt::MouseFocusReason);
    postButton(event, true);
}

void QtClientWindow::mouseReleaseEvent(QMouseEvent* event)
{
    postButton(event, false);
}

QtMainWindow::QtMainWindow(QtNativeWindow* native) : native_(native) {}

// Win32 sizes are the outer size, frame and caption included, in device
// pixels; Qt sizes the part inside the frame (menu bar included) in
// logical pixels.
void QtMainWindow::applyOuterSize()
{
    const HWND__* w = liveWindow(native_->window);
    if (!w)
        return;
    const QMargins frame = windowHandle() && isVisible() ? windowHandle()->frameMargins() : lastFrame();
    native_->assumedFrame = frame;
    const qreal ratio = pixelRatio(this);
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    ++native_->programmaticChanges;
    setMinimumSize(std::max(0, toLogical(w->minTrackSize.x, ratio) - frameWidth),
                   std::max(0, toLogical(w->minTrackSize.y, ratio) - frameHeight));
    resize(toLogical(w->outerWidth, ratio) - frameWidth, toLogical(w->outerHeight, ratio) - frameHeight);
    --native_->programmaticChanges;
}

void QtMainWindow::closeEvent(QCloseEvent* event)
{
    // The program decides: the close box only asks, as WM_CLOSE.
    event->ignore();
    const HWND__* w = liveWindow(native_->window);
    if (w && w->enabled)
        PostMessageA(native_->window, WM_CLOSE, 0, 0);
}

void QtMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        reportClientSize(native_, false);
    QMainWindow::changeEvent(event);
}

bool QtMainWindow::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The window manager's frame becomes known after the first show: keep
        // the outer size the frame was assumed to give.
        if (windowHandle() && isVisible() && windowHandle()->frameMargins() != native_->assumedFrame) {
            const QMargins assumed = native_->assumedFrame;
            lastFrame() = windowHandle()->frameMargins();
            HWND__* w = liveWindow(native_->window);
            if (w && !isMaximized() && !isMinimized()) {
                const qreal ratio = pixelRatio(this);
                w->outerWidth = toPixels(width() + assumed.left() + assumed.right(), ratio);
                w->outerHeight = toPixels(height() + assumed.top() + assumed.bottom(), ratio);
                applyOuterSize();
            } else {
                native_->assumedFrame = lastFrame();
            }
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
    HWND__* w = liveWindow(window);
    const WindowClass* windowClass = w->windowClass;
    // X11's WM_CLASS comes from the application name when the first native
    // window is made.
    if (windowClass && !windowClass->name.empty() &&
        QCoreApplication::applicationName() == QStringLiteral("kelvarin"))
        QCoreApplication::setApplicationName(QString::fromLatin1(windowClass->name.c_str()));

    auto* native = new QtNativeWindow;
    native->window = window;
    w->native = native;
    native->main = new QtMainWindow(native);
    native->client = new QtClientWindow(native);
    QWidget* container = QWidget::createWindowContainer(native->client, native->main);
    container->setFocusPolicy(Qt::StrongFocus);
    container->installEventFilter(new ContainerFilter(native, container));
    native->container = container;
    native->main->setCentralWidget(container);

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
            buildMenuBar(native, windowClass->menu);
    }
    native->main->applyOuterSize();

    // Until the first show lays the window out, the client area is what the
    // menu bar leaves of the size inside the frame.
    const qreal ratio = pixelRatio(native->main);
    const int menuHeight = windowClass && windowClass->hasMenu
                               ? native->main->menuBar()->sizeHint().height()
                               : 0;
    const QSize inner = native->main->size();
    w->client = RECT{0, 0, toPixels(inner.width(), ratio),
                     std::max(0, toPixels(inner.height() - menuHeight, ratio))};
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
        break;
    }
    --native->programmaticChanges;
    if (showCommand != SW_HIDE && showCommand != SW_SHOWMINIMIZED && showCommand != SW_MINIMIZE)
        activateQtWindow(window);
}

void activateQtWindow(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native)
        return;
    if (native->main) {
        native->main->raise();
        native->main->activateWindow();
        if (native->container)
            native->container->setFocus(Qt::ActiveWindowFocusReason);
    } else if (native->dialog) {
        native->dialog->raise();
        native->dialog->activateWindow();
    }
}

void openQtMenu(HWND window, int index)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native || !native->main || index < 0 || size_t(index) >= native->menuTitles.size() ||
        !native->menuTitles[size_t(index)])
        return;
    native->main->menuBar()->setActiveAction(native->menuTitles[size_t(index)]);
}

void destroyQtWindow(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native)
        return;
    window->native = nullptr;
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
    delete native->main.data();
    delete native->dialog.data();
    delete native;
}

}  // namespace platform::window
