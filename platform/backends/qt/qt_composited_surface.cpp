// The composited drawable's GL side: the GL widget over the client widget and
// its surface. The program's rendering context is that widget's own GL
// context, in which it draws into a back buffer of its own (a framebuffer
// object with the pixel format's depth buffer), bound whenever the program's
// context is current. SwapBuffers copies the back buffer into the widget's
// framebuffer in that same context and has the window composited at once,
// from the program's own loop: no other context takes part, so nothing waits
// for one.
// Our Win32 names first: GL's headers leave an APIENTRY already defined alone.
#include "platform/backends/qt/qt_composited_surface.h"
#include "platform/backends/qt/qt_client_drawable.h"
#include "platform/backends/qt/qt_native_window.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>
#include <QResizeEvent>
#include <QWindow>
#include <cmath>

#include "platform/api/win32_functions.h"
#include "platform/system/diagnostics.h"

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
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

// The program's rendering context: the buffers it draws into, in the
// widget's context, and the state of its own that Qt changes there when it
// remakes the widget's framebuffer.
struct ProgramContext {
    QOpenGLContext* context = nullptr;  // the widget's
    GLuint backBuffer = 0;              // framebuffer object
    GLuint colour = 0;                  // renderbuffers
    GLuint depth = 0;
    int depthBits = 16;  // the pixel format's
    QSize size;
    GLint texture = 0;  // bound to GL_TEXTURE_2D
    GLint renderbuffer = 0;
};

// Qt never paints it: what SwapBuffers copied last stays in its framebuffer
// until the next copy, and Qt's painting would touch the program's state (the
// viewport). The client widget under it takes the input.
class CompositedWidget : public QOpenGLWidget {
public:
    explicit CompositedWidget(QWidget* parent) : QOpenGLWidget(parent)
    {
        setFormat(clientFormat());
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

class CompositedSurface : public QtClientSurface {
public:
    CompositedSurface(QtNativeWindow* native, const ClientDrawable* drawable, QOpenGLWidget* widget)
        : QtClientSurface(native), drawable_(drawable), widget_(widget)
    {}

    // One rendering context at a time per client area: it is the widget's
    // own, which a second one would share.
    void* createContext(int depthBits) override
    {
        if (current_) {
            reportFailure("GL surface: the client area already has a rendering context");
            return nullptr;
        }
        QOpenGLContext* widget = widgetContext();
        if (!widget) {
            reportFailure("GL surface: Qt could not give the client area a GL context");
            return nullptr;
        }
        auto* c = new ProgramContext;
        c->context = widget;
        c->depthBits = depthBits;
        widget_->makeCurrent();
        QOpenGLExtraFunctions* gl = widget->extraFunctions();
        gl->glGenFramebuffers(1, &c->backBuffer);
        gl->glGenRenderbuffers(1, &c->colour);
        gl->glGenRenderbuffers(1, &c->depth);
        current_ = c;
        // Qt makes a new framebuffer for the widget at each resize, binding
        // its texture and renderbuffers as it goes.
        aboutToResize_ =
            QObject::connect(widget_, &QOpenGLWidget::aboutToResize, [this] { saveState(); });
        resized_ = QObject::connect(widget_, &QOpenGLWidget::resized, [this] { restoreState(); });
        return c;
    }

    bool makeCurrent(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (!c || c != current_ || !widget_ || widget_->context() != c->context)
            return false;
        if (QOpenGLContext::currentContext() != c->context)
            widget_->makeCurrent();
        if (QOpenGLContext::currentContext() != c->context)
            return false;
        fitBackBuffer(c);
        c->context->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, c->backBuffer);
        return true;
    }

    void doneCurrent(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (c && QOpenGLContext::currentContext() == c->context)
            c->context->doneCurrent();
    }

    // The widget's context outlives the program's: what the program made in
    // it goes with the window.
    void deleteContext(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (!c)
            return;
        if (c == current_) {
            QObject::disconnect(aboutToResize_);
            QObject::disconnect(resized_);
            current_ = nullptr;
            if (widget_ && widget_->context() == c->context) {
                widget_->makeCurrent();
                QOpenGLExtraFunctions* gl = c->context->extraFunctions();
                gl->glBindFramebuffer(GL_FRAMEBUFFER, widget_->defaultFramebufferObject());
                gl->glDeleteFramebuffers(1, &c->backBuffer);
                gl->glDeleteRenderbuffers(1, &c->colour);
                gl->glDeleteRenderbuffers(1, &c->depth);
                c->context->doneCurrent();
            }
        }
        delete c;
    }

    bool swapBuffers(void* context) override
    {
        auto* c = static_cast<ProgramContext*>(context);
        if (!c || c != current_ || !widget_ || !drawable_->exposed() ||
            QOpenGLContext::currentContext() != c->context)
            return false;
        const GLuint frame = widget_->defaultFramebufferObject();
        const QSize frameSize = widget_->size() * widget_->devicePixelRatioF();
        if (!frame || frameSize.isEmpty())
            return false;
        QOpenGLExtraFunctions* gl = c->context->extraFunctions();
        // The copy is the only thing done here with the program's state: the
        // scissor test, which would cut it, is put back as it was.
        const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
        if (scissor)
            gl->glDisable(GL_SCISSOR_TEST);
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, c->backBuffer);
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
        // Top rows to top rows: a client area that the window cuts loses its bottom.
        const int width = c->size.width();
        const int height = c->size.height();
        gl->glBlitFramebuffer(0, 0, width, height, 0, frameSize.height() - height, width,
                              frameSize.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, c->backBuffer);
        if (scissor)
            gl->glEnable(GL_SCISSOR_TEST);
        // What Qt does for a widget it painted itself before it composites
        // the texture with another context of the same share group.
        gl->glFlush();
        widget_->repaint();
        makeCurrent(c);
        return true;
    }

private:
    QOpenGLContext* widgetContext()
    {
        if (!widget_)
            return nullptr;
        if (!widget_->context()) {
            // The widget makes its context when it is first laid out in a
            // window that has been created.
            native_->main->winId();
            QResizeEvent resize(widget_->size(), widget_->size());
            QCoreApplication::sendEvent(widget_, &resize);
        }
        if (!widget_->isValid()) {
            // Qt crashes drawing a window whose GL widget has no context, as
            // the error box would have it do: the window goes first.
            native_->main->hide();
            return nullptr;
        }
        return widget_->context();
    }

    void saveState()
    {
        if (!current_ || !widget_)
            return;
        widget_->makeCurrent();
        current_->context->functions()->glGetIntegerv(GL_TEXTURE_BINDING_2D, &current_->texture);
        current_->context->functions()->glGetIntegerv(GL_RENDERBUFFER_BINDING,
                                                      &current_->renderbuffer);
    }

    void restoreState()
    {
        if (!current_ || QOpenGLContext::currentContext() != current_->context)
            return;
        QOpenGLExtraFunctions* gl = current_->context->extraFunctions();
        gl->glBindTexture(GL_TEXTURE_2D, GLuint(current_->texture));
        gl->glBindRenderbuffer(GL_RENDERBUFFER, GLuint(current_->renderbuffer));
        gl->glBindFramebuffer(GL_FRAMEBUFFER, current_->backBuffer);
    }

    // The back buffer follows the client area, as a window's own does; its
    // content after a change of size is undefined, as Win32 has it.
    void fitBackBuffer(ProgramContext* c)
    {
        const QSize wanted = clientSize().expandedTo(QSize(1, 1));
        if (wanted == c->size)
            return;
        QOpenGLExtraFunctions* gl = c->context->extraFunctions();
        GLint renderbuffer = 0;
        gl->glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, c->colour);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, wanted.width(), wanted.height());
        gl->glBindRenderbuffer(GL_RENDERBUFFER, c->depth);
        gl->glRenderbufferStorage(GL_RENDERBUFFER,
                                  c->depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  wanted.width(), wanted.height());
        gl->glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
        gl->glBindFramebuffer(GL_FRAMEBUFFER, c->backBuffer);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      c->colour);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      c->depth);
        // Mesa rasterises a window's framebuffer flipped against a framebuffer
        // object's, which moves the odd pixel by one level; flipped alike, the
        // back buffer gets the very pixels a window or a pbuffer would.
        if (c->context->hasExtension("GL_MESA_framebuffer_flip_y"))
            gl->glFramebufferParameteri(GL_FRAMEBUFFER, kFramebufferFlipY, GL_TRUE);
        c->size = wanted;
    }

    // The surface keeps the window's native record, and with it the drawable.
    const ClientDrawable* drawable_;
    QPointer<QOpenGLWidget> widget_;
    ProgramContext* current_ = nullptr;
    QMetaObject::Connection aboutToResize_;
    QMetaObject::Connection resized_;
};

}  // namespace

QOpenGLWidget* createCompositedWidget(QWidget* parent)
{
    return new CompositedWidget(parent);
}

std::unique_ptr<GlSurface> createCompositedSurface(QtNativeWindow* native,
                                                   const ClientDrawable* drawable,
                                                   QOpenGLWidget* widget)
{
    return std::make_unique<CompositedSurface>(native, drawable, widget);
}

}  // namespace platform::window
