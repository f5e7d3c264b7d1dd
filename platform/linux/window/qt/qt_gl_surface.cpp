// The drawable of a window's device context: its native GL client window,
// with contexts in the window's format. Frames can be presented at any time
// from the program's own loop; one presented before the window is exposed
// would be lost, and the exposure repaints instead.
// Our Win32 names first: GL's headers leave an APIENTRY already defined alone.
#include "platform/linux/window/qt/qt_event_source.h"
#include "platform/linux/window/qt/qt_gl_context.h"
#include "platform/linux/window/qt/qt_native_window.h"

#include <QOpenGLContext>
#include <cmath>

namespace platform::window {
namespace {

class QtWindowSurface : public GlSurface {
public:
    explicit QtWindowSurface(QtNativeWindow* native) : native_(native), window_(native->client)
    {
        ++native_->surfaces;
    }

    ~QtWindowSurface() override
    {
        --native_->surfaces;
        releaseNative(native_);
    }

    void* createContext(int depthBits) override
    {
        return window_ ? createClientContext(window_, depthBits) : nullptr;
    }

    bool makeCurrent(void* context) override
    {
        if (!window_ || !context)
            return false;
        if (!window_->handle())
            window_->create();
        return static_cast<QOpenGLContext*>(context)->makeCurrent(window_);
    }

    void doneCurrent(void* context) override
    {
        if (context)
            static_cast<QOpenGLContext*>(context)->doneCurrent();
    }

    void deleteContext(void* context) override
    {
        auto* c = static_cast<QOpenGLContext*>(context);
        if (c && QOpenGLContext::currentContext() == c)
            c->doneCurrent();
        delete c;
    }

    bool swapBuffers(void* context) override
    {
        if (!window_ || !context || !window_->isExposed())
            return false;
        static_cast<QOpenGLContext*>(context)->swapBuffers(window_);
        return true;
    }

    int pixelWidth() const override
    {
        return window_ ? int(std::lround(window_->width() * window_->devicePixelRatio())) : 0;
    }

    int pixelHeight() const override
    {
        return window_ ? int(std::lround(window_->height() * window_->devicePixelRatio())) : 0;
    }

private:
    QtNativeWindow* native_;
    QPointer<QtClientWindow> window_;
};

}  // namespace

std::unique_ptr<GlSurface> createQtSurface(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native || !native->client)
        return nullptr;
    return std::make_unique<QtWindowSurface>(native);
}

}  // namespace platform::window
