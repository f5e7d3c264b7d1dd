// The drawable on X11: a GL window of its own (glx_window.h), an X child of
// the main window over the client widget, with the visual of a GLX config in
// the pixel format's depth, made with the first rendering context. The
// program's context draws straight into it and SwapBuffers swaps it, from the
// program's own loop: Qt composites nothing and no other context takes part.
// It selects no input, so the buttons go on to the client widget under it and
// the keyboard focus stays there. A frame presented before it is exposed
// would be lost; the exposure repaints instead.
#include "platform/backends/qt/qt_client_drawable.h"
#include "platform/backends/qt/qt_native_window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include "platform/gl/glx/glx_window.h"
#include "platform/model/window_input.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"

namespace platform::window {

namespace {

class X11GlxDrawable;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// The window property `name` on `window` that names a window; false when
// there is none, or no such window (an error that is not Qt's to report).
bool windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                    xcb_window_t* value)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_WINDOW, 0, 1), &error);
    const bool set = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4;
    if (set)
        *value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    free(error);
    return set;
}

// Whether a window manager runs that lists _NET_FRAME_EXTENTS among what it
// supports; its check window names itself while it lives.
bool windowManagerCountsFrames()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    xcb_window_t manager = 0;
    xcb_window_t named = 0;
    if (!windowProperty(connection, root, check, &manager) ||
        !windowProperty(connection, manager, check, &named) || named != manager)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                         4096),
        nullptr);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const xcb_atom_t frame = atom(connection, "_NET_FRAME_EXTENTS");
        listed = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, frame) !=
                 atoms + xcb_get_property_value_length(reply) / 4;
    }
    free(reply);
    return listed;
}

// Qt's event queue hands every X event to its native filters first: the
// exposures of the GL windows, which Qt does not know, are taken here.
class ExposureFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

    std::vector<X11GlxDrawable*> drawables;
};

ExposureFilter& exposureFilter()
{
    static ExposureFilter* filter = [] {
        auto* f = new ExposureFilter;
        QCoreApplication::instance()->installNativeEventFilter(f);
        return f;
    }();
    return *filter;
}

// The X window is set to the client area's device pixels exactly, which
// logical pixels would round at scales other than 1; so is the window's own
// size inside its frame.
class X11GlxDrawable : public ClientDrawable {
public:
    explicit X11GlxDrawable(QtNativeWindow* native) : ClientDrawable(native)
    {
        exposureFilter().drawables.push_back(this);
        watchWindowExposures();
    }

    ~X11GlxDrawable() override
    {
        auto& all = exposureFilter().drawables;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        destroyGlWindow();
    }

    void fitTo(const QRect& pixels) override
    {
        pixels_ = pixels;
        if (gl_ && x11Connection())
            placeGlxWindow(*gl_, pixels.x(), pixels.y(), pixels.width(), pixels.height());
    }

    bool usable() const override { return true; }
    // Until the GL window is made with the first context.
    bool showsInWindow() const override { return !gl_; }

    bool exposed() const override
    {
        const QWindow* main = native_->main ? native_->main->windowHandle() : nullptr;
        return main && main->isExposed() && (!gl_ || glExposed_);
    }

    std::unique_ptr<GlSurface> createSurface() override;

    QSize windowPixelSize() const override
    {
        xcb_connection_t* connection = x11Connection();
        QWidget* main = native_->main;
        if (!connection || !main || !main->testAttribute(Qt::WA_WState_Created))
            return QSize();
        const xcb_get_geometry_cookie_t cookie =
            xcb_get_geometry(connection, xcb_window_t(main->winId()));
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, cookie, nullptr);
        if (!reply)
            return QSize();
        const QSize size(reply->width, reply->height);
        free(reply);
        return size;
    }

    void setWindowPixelSize(QSize pixels) override
    {
        xcb_connection_t* connection = x11Connection();
        QWidget* main = native_->main;
        if (!connection || !main || !main->testAttribute(Qt::WA_WState_Created) ||
            pixels.isEmpty() || windowPixelSize() == pixels)
            return;
        const uint32_t values[] = {uint32_t(pixels.width()), uint32_t(pixels.height())};
        xcb_configure_window(connection, xcb_window_t(main->winId()),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection);
    }

    // The window manager's own count, as it keeps it on the window.
    QMargins framePixels() const override
    {
        QMargins frame;
        readFrame(&frame);
        return frame;
    }

    // A window manager that keeps the count sets it once it has framed the
    // window, which Qt may show well before; with none, or one that keeps no
    // count, the window has no frame to wait for.
    bool frameKnown() const override
    {
        QMargins frame;
        return readFrame(&frame) || !windowManagerCountsFrames();
    }

    // The window manager has set or changed the count on `window`.
    void frameChanged(xcb_window_t window)
    {
        QtMainWindow* main = native_->main;
        if (main && main->testAttribute(Qt::WA_WState_Created) &&
            xcb_window_t(main->winId()) == window)
            QTimer::singleShot(0, main, [main] { main->noticeFrame(); });
    }

    void setSizeHintPixels(QSize minimum) override
    {
        xcb_connection_t* connection = x11Connection();
        QWidget* main = native_->main;
        if (!connection || !main || !main->testAttribute(Qt::WA_WState_Created))
            return;
        const auto window = xcb_window_t(main->winId());
        xcb_size_hints_t hints{};
        if (!xcb_icccm_get_wm_normal_hints_reply(
                connection, xcb_icccm_get_wm_normal_hints(connection, window), &hints, nullptr))
            hints = xcb_size_hints_t{};
        xcb_icccm_size_hints_set_min_size(&hints, minimum.width(), minimum.height());
        xcb_icccm_size_hints_set_resize_inc(&hints, 1, 1);
        xcb_icccm_set_wm_normal_hints(connection, window, &hints);
        xcb_flush(connection);
    }

    // A window's depth buffer comes with its visual: another depth is another
    // window, made while no context lives on the old one.
    const GlxWindow* glWindowWithDepth(int depthBits)
    {
        if (gl_ && gl_->depthBits == depthBits)
            return gl_.get();
        if (gl_ && liveContexts_ > 0) {
            reportFailure(
                "GL surface: the client area's window already has a context of another depth");
            return nullptr;
        }
        destroyGlWindow();
        if (!createGlWindow(depthBits))
            return nullptr;
        // Made over a window already on screen, it is shown as that window was.
        // Win32 has no such window: making a context over a painted client area
        // invalidates nothing, and the program's next frame fills it.
        if (native_->main->windowHandle()->isExposed()) {
            firstExposureAwaited_ = true;
            waitUntilExposed();
            firstExposureAwaited_ = false;
        }
        return gl_.get();
    }

    const GlxWindow* glWindow() const { return gl_.get(); }
    void contextMade() { ++liveContexts_; }
    void contextDeleted() { --liveContexts_; }

    // An exposure or unmapping of `window`; false when it is not the GL window.
    bool takeEvent(xcb_window_t window, bool unmapped, bool lastOfSeries)
    {
        if (!gl_ || gl_->window != window)
            return false;
        if (unmapped) {
            glExposed_ = false;
        } else if (lastOfSeries) {
            glExposed_ = true;
            markTimeline("exposed");
            if (!firstExposureAwaited_)
                inputExposure(native_->window);
        }
        return true;
    }

private:
    // False while the window has no _NET_FRAME_EXTENTS.
    bool readFrame(QMargins* frame) const
    {
        xcb_connection_t* connection = x11Connection();
        QWidget* main = native_->main;
        if (!connection || !main || !main->testAttribute(Qt::WA_WState_Created))
            return false;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, xcb_window_t(main->winId()),
                             atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
        const bool set = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16;
        if (set) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            *frame =
                QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
        }
        free(reply);
        return set;
    }

    bool createGlWindow(int depthBits)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11Connection();
        if (!x11 || !x11->display() || !connection || !native_->main ||
            !native_->main->windowHandle()) {
            reportFailure("GL surface: the main window has no X window to hold a GL window");
            return false;
        }
        gl_ =
            createGlxWindow(x11->display(), connection, uint32_t(native_->main->winId()), depthBits,
                            pixels_.x(), pixels_.y(), pixels_.width(), pixels_.height());
        glExposed_ = false;
        return gl_ != nullptr;
    }

    void destroyGlWindow()
    {
        const std::unique_ptr<GlxWindow> gl = std::move(gl_);
        // A display that died has the program end with the window still
        // there: nothing is sent on the broken connection then.
        xcb_connection_t* connection = x11Connection();
        if (gl && connection && !xcb_connection_has_error(connection))
            destroyGlxWindow(*gl);
    }

    std::unique_ptr<GlxWindow> gl_;
    bool glExposed_ = false;  // since it was mapped, as the X server has it
    // While the context's creation waits for the window's first exposure:
    // that exposure shows nothing the program has drawn, so it asks for no paint.
    bool firstExposureAwaited_ = false;
    int liveContexts_ = 0;
    QRect pixels_;
};

bool ExposureFilter::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_PROPERTY_NOTIFY) {
        static const xcb_atom_t frame = atom(x11Connection(), "_NET_FRAME_EXTENTS");
        const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (change->atom == frame) {
            for (X11GlxDrawable* drawable : drawables)
                drawable->frameChanged(change->window);
        }
        return false;
    }
    if (kind != XCB_EXPOSE && kind != XCB_UNMAP_NOTIFY)
        return false;
    const bool unmapped = kind == XCB_UNMAP_NOTIFY;
    const xcb_window_t window = unmapped
                                    ? reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window
                                    : reinterpret_cast<xcb_expose_event_t*>(event)->window;
    const bool last = !unmapped && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0;
    for (X11GlxDrawable* drawable : drawables) {
        if (drawable->takeEvent(window, unmapped, last))
            return true;
    }
    return false;
}

class NativeWindowSurface : public QtClientSurface {
public:
    NativeWindowSurface(QtNativeWindow* native, X11GlxDrawable* drawable)
        : QtClientSurface(native), drawable_(drawable)
    {}

    // One rendering context at a time per client area, as the composited
    // drawable has it.
    void* createContext(int depthBits) override
    {
        if (current_) {
            reportFailure("GL surface: the client area already has a rendering context");
            return nullptr;
        }
        const GlxWindow* gl = drawable_->glWindowWithDepth(depthBits);
        if (!gl)
            return nullptr;
        void* context = createGlxContext(*gl);
        if (!context)
            return nullptr;
        current_ = context;
        drawable_->contextMade();
        return context;
    }

    bool makeCurrent(void* context) override
    {
        const GlxWindow* gl = drawable_->glWindow();
        if (!context || context != current_ || !gl)
            return false;
        return makeGlxContextCurrent(*gl, current_);
    }

    void doneCurrent(void* context) override
    {
        const GlxWindow* gl = drawable_->glWindow();
        if (context && gl)
            releaseGlxContext(*gl, context);
    }

    void deleteContext(void* context) override
    {
        if (!context)
            return;
        deleteGlxContext(drawable_->glWindow(), context);
        if (context == current_) {
            current_ = nullptr;
            drawable_->contextDeleted();
        }
    }

    bool swapBuffers(void* context) override
    {
        const GlxWindow* gl = drawable_->glWindow();
        if (!context || context != current_ || !gl || !drawable_->exposed() ||
            !glxContextIsCurrent(context))
            return false;
        swapGlxBuffers(*gl);
        return true;
    }

private:
    // The surface keeps the window's native record, and with it the drawable.
    X11GlxDrawable* drawable_;
    void* current_ = nullptr;
};

std::unique_ptr<GlSurface> X11GlxDrawable::createSurface()
{
    return std::make_unique<NativeWindowSurface>(native_, this);
}

}  // namespace

std::unique_ptr<ClientDrawable> createX11GlxDrawable(QtNativeWindow* native)
{
    return std::make_unique<X11GlxDrawable>(native);
}

}  // namespace platform::window
