// The drawable on X11: a GL window of its own, an X child of the main window
// over the client widget, with the visual of a GLX config in the pixel
// format's depth, made with the first rendering context. The program's
// context draws straight into it and SwapBuffers swaps it, from the program's
// own loop: Qt composites nothing and no other context takes part. It selects
// no input, so the buttons go on to the client widget under it and the
// keyboard focus stays there. A frame presented before it is exposed would be
// lost; the exposure repaints instead.
// Our Win32 names first: GL's headers leave an APIENTRY already defined alone.
#include "platform/backends/qt/qt_client_drawable.h"
#include "platform/backends/qt/qt_native_window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>
// After Qt: Xlib's macros (None, Bool, ...) clash with Qt's names.
#include <GL/glx.h>

#include "platform/api/win32_functions.h"
#include "platform/gl/colour_config.h"
#include "platform/model/window_input.h"
#include "platform/model/window_records.h"
#include "platform/system/diagnostics.h"
#include "platform/system/timeline.h"

namespace platform::window {

namespace {

struct NativeGlWindow {
    Display* display = nullptr;
    xcb_window_t window = 0;
    xcb_colormap_t colormap = 0;
    GLXFBConfig config = nullptr;
    int depthBits = 0;
    bool exposed = false;  // since it was mapped, as the X server has it
    // While the context's creation waits for the window's first exposure:
    // that exposure shows nothing the program has drawn, so it asks for no paint.
    bool firstExposureAwaited = false;
};

int attribute(Display* display, GLXFBConfig config, int name)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

// At least 8 bits per colour channel, no stencil, accumulation buffer or
// multisampling, double-buffered, a depth of at least depthBits: of those,
// exact 8-bit RGB without alpha and the least depth, the offscreen device
// context's choice, so the window's pixels are the snapshot tool's; on a
// deep-colour screen, which has no 8-bit configs, the nearest deeper one
// (colour_config.h).
GLXFBConfig chooseConfig(Display* display, int depthBits)
{
    const int wanted[] = {GLX_X_RENDERABLE,
                          True,
                          GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DOUBLEBUFFER,
                          True,
                          GLX_RED_SIZE,
                          8,
                          GLX_GREEN_SIZE,
                          8,
                          GLX_BLUE_SIZE,
                          8,
                          GLX_DEPTH_SIZE,
                          depthBits,
                          0};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    GLXFBConfig best = nullptr;
    ColourConfig bestTraits;
    for (int i = 0; i < count; ++i) {
        const GLXFBConfig c = configs[i];
        ColourConfig traits;
        traits.red = attribute(display, c, GLX_RED_SIZE);
        traits.green = attribute(display, c, GLX_GREEN_SIZE);
        traits.blue = attribute(display, c, GLX_BLUE_SIZE);
        traits.alpha = attribute(display, c, GLX_ALPHA_SIZE);
        traits.depth = attribute(display, c, GLX_DEPTH_SIZE);
        if (!configFits(traits, depthBits) || attribute(display, c, GLX_STENCIL_SIZE) != 0 ||
            attribute(display, c, GLX_SAMPLES) != 0 ||
            attribute(display, c, GLX_ACCUM_RED_SIZE) != 0 ||
            attribute(display, c, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG ||
            attribute(display, c, GLX_VISUAL_ID) == 0)
            continue;
        if (!best || betterConfig(traits, bestTraits)) {
            best = c;
            bestTraits = traits;
        }
    }
    if (configs)
        XFree(configs);
    return best;
}

class X11GlxDrawable;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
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
        xcb_connection_t* connection = x11Connection();
        if (!gl_ || !connection)
            return;
        const uint32_t values[] = {
            uint32_t(std::max(0, pixels.x())), uint32_t(std::max(0, pixels.y())),
            uint32_t(std::max(1, pixels.width())), uint32_t(std::max(1, pixels.height()))};
        xcb_configure_window(connection, gl_->window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(connection);
    }

    bool usable() const override { return true; }
    // Until the GL window is made with the first context.
    bool showsInWindow() const override { return !gl_; }

    bool exposed() const override
    {
        const QWindow* main = native_->main ? native_->main->windowHandle() : nullptr;
        return main && main->isExposed() && (!gl_ || gl_->exposed);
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
        xcb_connection_t* connection = x11Connection();
        QWidget* main = native_->main;
        if (!connection || !main || !main->testAttribute(Qt::WA_WState_Created))
            return QMargins();
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, xcb_window_t(main->winId()),
                             atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
        QMargins frame;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            frame =
                QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
        }
        free(reply);
        return frame;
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
    NativeGlWindow* glWindowWithDepth(int depthBits)
    {
        if (gl_ && gl_->depthBits == depthBits)
            return gl_;
        if (gl_ && liveContexts_ > 0) {
            reportFailure(
                "GL surface: the client area's window already has a context of another depth");
            return nullptr;
        }
        destroyGlWindow();
        NativeGlWindow* gl = createGlWindow(depthBits);
        // Made over a window already on screen, it is shown as that window was.
        // Win32 has no such window: making a context over a painted client area
        // invalidates nothing, and the program's next frame fills it.
        if (gl && native_->main->windowHandle()->isExposed()) {
            gl->firstExposureAwaited = true;
            waitUntilExposed();
            gl->firstExposureAwaited = false;
        }
        return gl;
    }

    NativeGlWindow* glWindow() const { return gl_; }
    void contextMade() { ++liveContexts_; }
    void contextDeleted() { --liveContexts_; }

    // An exposure or unmapping of `window`; false when it is not the GL window.
    bool takeEvent(xcb_window_t window, bool unmapped, bool lastOfSeries)
    {
        if (!gl_ || gl_->window != window)
            return false;
        if (unmapped) {
            gl_->exposed = false;
        } else if (lastOfSeries) {
            gl_->exposed = true;
            markTimeline("exposed");
            if (!gl_->firstExposureAwaited)
                inputExposure(native_->window);
        }
        return true;
    }

private:
    NativeGlWindow* createGlWindow(int depthBits)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11Connection();
        if (!x11 || !x11->display() || !connection || !native_->main ||
            !native_->main->windowHandle()) {
            reportFailure("GL surface: the main window has no X window to hold a GL window");
            return nullptr;
        }
        Display* display = x11->display();
        const GLXFBConfig config = chooseConfig(display, depthBits);
        XVisualInfo* visual = config ? glXGetVisualFromFBConfig(display, config) : nullptr;
        if (!visual) {
            reportFailure(
                "GL surface: GLX has no window config with at least 8 bits per colour and a "
                "%d-bit depth buffer",
                depthBits);
            return nullptr;
        }
        auto* gl = new NativeGlWindow;
        gl->display = display;
        gl->config = config;
        gl->depthBits = depthBits;
        const auto parent = xcb_window_t(native_->main->winId());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        gl->colormap = xcb_generate_id(connection);
        xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, gl->colormap, screen->root,
                            xcb_visualid_t(visual->visualid));
        gl->window = xcb_generate_id(connection);
        // No background: what the last frame left stays until the next.
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0,
                                   XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                   gl->colormap};
        xcb_create_window(
            connection, uint8_t(visual->depth), gl->window, parent, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, xcb_visualid_t(visual->visualid),
            XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
        XFree(visual);
        gl_ = gl;
        fitTo(pixels_);
        xcb_map_window(connection, gl->window);
        xcb_flush(connection);
        return gl;
    }

    void destroyGlWindow()
    {
        NativeGlWindow* gl = gl_;
        if (!gl)
            return;
        gl_ = nullptr;
        if (xcb_connection_t* connection = x11Connection()) {
            xcb_destroy_window(connection, gl->window);
            xcb_free_colormap(connection, gl->colormap);
            xcb_flush(connection);
        }
        delete gl;
    }

    NativeGlWindow* gl_ = nullptr;
    int liveContexts_ = 0;
    QRect pixels_;
};

bool ExposureFilter::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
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
        NativeGlWindow* gl = drawable()->glWindowWithDepth(depthBits);
        if (!gl)
            return nullptr;
        const GLXContext context =
            glXCreateNewContext(gl->display, gl->config, GLX_RGBA_TYPE, nullptr, True);
        if (!context) {
            reportFailure("GL surface: glXCreateNewContext failed for the client area's window");
            return nullptr;
        }
        current_ = context;
        drawable()->contextMade();
        return context;
    }

    bool makeCurrent(void* context) override
    {
        const NativeGlWindow* gl = glWindow();
        if (!context || context != current_ || !gl)
            return false;
        if (glXGetCurrentContext() == current_ && glXGetCurrentDrawable() == gl->window)
            return true;
        return glXMakeCurrent(gl->display, gl->window, current_);
    }

    void doneCurrent(void* context) override
    {
        const NativeGlWindow* gl = glWindow();
        if (context && gl && glXGetCurrentContext() == context)
            glXMakeCurrent(gl->display, 0, nullptr);
    }

    void deleteContext(void* context) override
    {
        if (!context)
            return;
        const NativeGlWindow* gl = glWindow();
        auto* display = gl ? gl->display : glXGetCurrentDisplay();
        if (glXGetCurrentContext() == context)
            glXMakeCurrent(display, 0, nullptr);
        if (display)
            glXDestroyContext(display, static_cast<GLXContext>(context));
        if (context == current_) {
            current_ = nullptr;
            drawable()->contextDeleted();
        }
    }

    bool swapBuffers(void* context) override
    {
        const NativeGlWindow* gl = glWindow();
        if (!context || context != current_ || !gl || !drawable()->exposed() ||
            glXGetCurrentContext() != context)
            return false;
        glXSwapBuffers(gl->display, gl->window);
        return true;
    }

private:
    // The surface keeps the window's native record, and with it the drawable.
    X11GlxDrawable* drawable() const { return drawable_; }
    NativeGlWindow* glWindow() const { return drawable_->glWindow(); }

    X11GlxDrawable* drawable_;
    GLXContext current_ = nullptr;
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
