// The composited drawable, where a native child window would not be
// composited with the rest of the window (Wayland): a GL widget over the
// client widget (qt_composited_surface.h), which Qt composites. A frame
// presented before the window is exposed would be lost; the exposure repaints
// instead.
// Our Win32 names first: GL's headers leave an APIENTRY already defined alone.
#include "platform/backends/qt/qt_client_drawable.h"
#include "platform/backends/qt/qt_composited_surface.h"
#include "platform/backends/qt/qt_native_window.h"

#include <QOpenGLWidget>
#include <QWindow>
#include <cmath>

#include "platform/system/diagnostics.h"

namespace platform::window {
namespace {

// A composited client area keeps the last frame, but Win32 repaints what is
// exposed, and a frame presented before the first exposure was lost: the
// window's exposures are the client area's.
class CompositedDrawable : public ClientDrawable {
public:
    explicit CompositedDrawable(QtNativeWindow* native)
        : ClientDrawable(native), widget_(createCompositedWidget(native->client))
    {
        widget_->setGeometry(native->client->rect());
        watchWindowExposures();
    }

    // A widget is placed in logical pixels: it covers the client widget.
    void fitTo(const QRect&) override
    {
        if (widget_ && native_->client)
            widget_->setGeometry(native_->client->rect());
    }

    bool usable() const override { return widget_ && widget_->isValid(); }
    bool showsInWindow() const override { return true; }

    bool exposed() const override
    {
        const QWindow* main = native_->main ? native_->main->windowHandle() : nullptr;
        return main && main->isExposed();
    }

    std::unique_ptr<GlSurface> createSurface() override
    {
        if (!widget_) {
            reportFailure("GL surface: the window has no GL widget to draw in");
            return nullptr;
        }
        return createCompositedSurface(native_, this, widget_);
    }

    // What Qt's logical size makes of it: a compositor sizes surfaces in
    // whole logical pixels.
    QSize windowPixelSize() const override
    {
        const QWidget* main = native_->main;
        if (!main)
            return QSize();
        const qreal ratio = main->devicePixelRatioF();
        return QSize(int(std::lround(main->width() * ratio)),
                     int(std::lround(main->height() * ratio)));
    }
    void setWindowPixelSize(QSize) override {}

    QMargins framePixels() const override
    {
        const QWindow* window = native_->main ? native_->main->windowHandle() : nullptr;
        if (!window)
            return QMargins();
        const QMargins frame = window->frameMargins();
        const qreal ratio = window->devicePixelRatio();
        const auto pixels = [ratio](int logical) { return int(std::lround(logical * ratio)); };
        return QMargins(pixels(frame.left()), pixels(frame.top()), pixels(frame.right()),
                        pixels(frame.bottom()));
    }

    // A compositor takes Qt's own minimum, in whole logical pixels.
    void setSizeHintPixels(QSize) override {}

private:
    QPointer<QOpenGLWidget> widget_;
};

}  // namespace

std::unique_ptr<ClientDrawable> createCompositedDrawable(QtNativeWindow* native)
{
    return std::make_unique<CompositedDrawable>(native);
}

}  // namespace platform::window
