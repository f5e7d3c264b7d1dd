// Which drawable a client area's device context presents in.
#include "platform/linux/window/qt/qt_gl_surfaces.h"
#include "platform/linux/window/qt/qt_native_window.h"
#include "platform/linux/window/qt/qt_window_system.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/linux/diagnostics.h"
#include "platform/linux/win32_functions.h"
#include "platform/linux/window/window_records.h"

namespace platform::window {

QtClientSurface::QtClientSurface(QtNativeWindow* native) : native_(native)
{
    ++native_->surfaces;
}

QtClientSurface::~QtClientSurface()
{
    --native_->surfaces;
    releaseNative(native_);
}

QSize QtClientSurface::clientSize() const
{
    const HWND__* w = liveWindow(native_->window);
    return w ? QSize(int(w->client.right), int(w->client.bottom)) : QSize();
}

void createClientDrawable(QtNativeWindow* native)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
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
    return !native->composited || native->composited->isValid();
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
    if (native->composited)
        return createCompositedSurface(native);
    return createNativeWindowSurface(native);
}

}  // namespace platform::window
