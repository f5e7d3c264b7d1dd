// The drawable of a window's device context. The program's rendering context
// is a context of its own, sharing with the client widget's, and draws into a
// back buffer of its own (a framebuffer object, colour and depth); Qt never
// touches that context's state. SwapBuffers copies the back buffer into the
// framebuffer Qt composites and has the window presented at once, from the
// program's own loop. A frame presented before the window is exposed would be
// lost; the exposure repaints instead.
// Our Win32 names first: GL's headers leave an APIENTRY already defined alone.
#include "platform/linux/window/qt/qt_event_source.h"
#include "platform/linux/window/qt/qt_native_window.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QResizeEvent>
#include <QWindow>

#include "platform/linux/win32_functions.h"
#include "platform/linux/window/window_records.h"

namespace platform::window {
namespace {

// GL_FRAMEBUFFER_FLIP_Y_MESA, newer than Qt's GL headers.
constexpr GLenum kFramebufferFlipY = 0x8BBB;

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

// A rendering context of the program and the buffers it draws into.
struct ProgramContext {
    QOpenGLContext context;
    QOffscreenSurface offscreen;
    GLuint backBuffer = 0;  // framebuffer object
    GLuint colour = 0;      // renderbuffers
    GLuint depth = 0;
    int depthBits = 16;  // the pixel format's
    QSize size;
    GLuint present = 0;  // framebuffer object over the widget's texture
    GLuint presentTexture = 0;
};

class QtWindowSurface : public GlSurface {
public:
    explicit QtWindowSurface(QtNativeWindow* native) : native_(native), client_(native->client)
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
        QOpenGLContext* shared = widgetContext();
        if (!shared)
            return nullptr;
        auto* c = new ProgramContext;
        c->depthBits = depthBits;
        c->context.setFormat(shared->format());
        c->context.setShareContext(shared);
        c->context.setScreen(shared->screen());
        c->offscreen.setFormat(shared->format());
        c->offscreen.setScreen(shared->screen());
        c->offscreen.create();
        if (!c->context.create() || !c->context.makeCurrent(&c->offscreen)) {
            delete c;
            return nullptr;
        }
        QOpenGLExtraFunctions* gl = c->context.extraFunctions();
        gl->glGenFramebuffers(1, &c->backBuffer);
        gl->glGenFramebuffers(1, &c->present);
        gl->glGenRenderbuffers(1, &c->colour);
        gl->glGenRenderbuffers(1, &c->depth);
        c->context.doneCurrent();
        return c;
    }

    bool makeCurrent(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (!c)
            return false;
        if (QOpenGLContext::currentContext() != &c->context && !c->context.makeCurrent(&c->offscreen))
            return false;
        fitBackBuffer(c);
        c->context.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, c->backBuffer);
        return true;
    }

    void doneCurrent(void* context) override
    {
        if (context)
            static_cast<ProgramContext*>(context)->context.doneCurrent();
    }

    void deleteContext(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (!c)
            return;
        if (c->context.makeCurrent(&c->offscreen)) {
            QOpenGLExtraFunctions* gl = c->context.extraFunctions();
            gl->glDeleteFramebuffers(1, &c->backBuffer);
            gl->glDeleteFramebuffers(1, &c->present);
            gl->glDeleteRenderbuffers(1, &c->colour);
            gl->glDeleteRenderbuffers(1, &c->depth);
            c->context.doneCurrent();
        }
        delete c;
    }

    bool swapBuffers(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (!c || !client_ || !native_->main || !native_->main->windowHandle() ||
            !native_->main->windowHandle()->isExposed() || QOpenGLContext::currentContext() != &c->context)
            return false;
        const QSize frame = client_->frameSize();
        const GLuint texture = client_->frameTexture();
        if (!texture || frame.isEmpty())
            return false;
        QOpenGLExtraFunctions* gl = c->context.extraFunctions();
        if (c->presentTexture != texture) {
            gl->glBindFramebuffer(GL_FRAMEBUFFER, c->present);
            gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            c->presentTexture = texture;
        }
        // The copy is the only thing done in the program's context: the
        // scissor test, which would cut it, is put back as it was.
        const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
        if (scissor)
            gl->glDisable(GL_SCISSOR_TEST);
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, c->backBuffer);
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c->present);
        // Top rows to top rows: a client area that the window cuts loses its bottom.
        const int width = c->size.width();
        const int height = c->size.height();
        gl->glBlitFramebuffer(0, 0, width, height, 0, frame.height() - height, width, frame.height(),
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, c->backBuffer);
        if (scissor)
            gl->glEnable(GL_SCISSOR_TEST);
        // Qt's context reads the texture next: the copy must be complete, not
        // only flushed, for another context to see all of it.
        gl->glFinish();
        client_->repaint();
        makeCurrent(c);
        return true;
    }

    int pixelWidth() const override { return clientSize().width(); }
    int pixelHeight() const override { return clientSize().height(); }

private:
    QOpenGLContext* widgetContext()
    {
        if (!client_)
            return nullptr;
        if (!client_->context()) {
            // The widget makes its context when it is first laid out in a
            // window that has been created.
            native_->main->winId();
            QResizeEvent resize(client_->size(), client_->size());
            QCoreApplication::sendEvent(client_, &resize);
        }
        if (!client_->isValid()) {
            // Qt crashes drawing a window whose GL widget has no context, as
            // the error box would have it do: the window goes first.
            native_->main->hide();
            return nullptr;
        }
        return client_->context();
    }

    QSize clientSize() const
    {
        const HWND__* w = liveWindow(native_->window);
        return w ? QSize(int(w->client.right), int(w->client.bottom)) : QSize();
    }

    // The back buffer follows the client area, as a window's own does; its
    // content after a change of size is undefined, as Win32 has it.
    void fitBackBuffer(ProgramContext* c)
    {
        const QSize wanted = clientSize().expandedTo(QSize(1, 1));
        if (wanted == c->size)
            return;
        QOpenGLExtraFunctions* gl = c->context.extraFunctions();
        gl->glBindRenderbuffer(GL_RENDERBUFFER, c->colour);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, wanted.width(), wanted.height());
        gl->glBindRenderbuffer(GL_RENDERBUFFER, c->depth);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, c->depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  wanted.width(), wanted.height());
        gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, c->backBuffer);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->colour);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c->depth);
        // Mesa rasterises a window's framebuffer flipped against a framebuffer
        // object's, which moves the odd pixel by one level; flipped alike, the
        // back buffer gets the very pixels a window or a pbuffer would.
        if (c->context.hasExtension("GL_MESA_framebuffer_flip_y"))
            gl->glFramebufferParameteri(GL_FRAMEBUFFER, kFramebufferFlipY, GL_TRUE);
        c->size = wanted;
    }

    QtNativeWindow* native_;
    QPointer<QtClientWidget> client_;
};

}  // namespace

QtClientWidget::QtClientWidget(QtNativeWindow* native, QWidget* parent)
    : QOpenGLWidget(parent), native_(native)
{
    setFormat(clientFormat());
    setFocusPolicy(Qt::StrongFocus);
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

void QtClientWidget::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    reportClientSize(native_, true);
}

// Qt made a new framebuffer of the new size, bound in the widget's context.
void QtClientWidget::resizeGL(int, int)
{
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    GLint texture = 0;
    gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    frameTexture_ = GLuint(texture);
    frameSize_ = size() * devicePixelRatioF();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

// What SwapBuffers copied last stays in the framebuffer until the next copy.
void QtClientWidget::paintGL() {}

std::unique_ptr<GlSurface> createQtSurface(HWND window)
{
    QtNativeWindow* native = nativeOf(window);
    if (!native || !native->client)
        return nullptr;
    return std::make_unique<QtWindowSurface>(native);
}

}  // namespace platform::window
