// Which drawable a client area's device context presents in.
#include "platform/linux/window/qt/qt_gl_surfaces.h"
#include "platform/linux/window/qt/qt_native_window.h"
#include "platform/linux/window/qt/qt_window_system.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/linux/diagnostics.h"

namespace platform::window {

void createClientDrawable(QtNativeWindow* native)
{
    native->drawable = QGuiApplication::platformName() == QLatin1String("xcb")
                           ? ClientDrawable::nativeWindow
                           : ClientDrawable::compositedWidget;
    if (native->drawable == ClientDrawable::compositedWidget)
        createCompositedWidget(native);
}

void fitClientDrawable(QtNativeWindow* native)
{
    if (native->composited && native->client)
        native->composited->setGeometry(native->client->rect());
    if (native->glWindow)
        fitNativeGlWindow(native);
}

bool clientDrawableUsable(const QtNativeWindow* native)
{
    if (native->drawable == ClientDrawable::compositedWidget)
        return native->composited && native->composited->isValid();
    return true;
}

bool clientDrawableExposed(const QtNativeWindow* native)
{
    const QWindow* main = native->main ? native->main->windowHandle() : nullptr;
    if (!main || !main->isExposed())
        return false;
    return !native->glWindow || nativeGlWindowExposed(native);
}

std::unique_ptr<GlSurface> createQtSurface(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native || !native->client) {
        reportFailure("GL surface: the window has no Qt client area to draw in");
        return nullptr;
    }
    if (native->drawable == ClientDrawable::nativeWindow)
        return createNativeWindowSurface(native);
    return createCompositedSurface(native);
}

}  // namespace platform::window
