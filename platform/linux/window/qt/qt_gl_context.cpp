// Qt picks the first GLX configuration whose colour bits match, and GLX lists
// the deepest depth buffer first, so on X11 the configuration is picked here
// and the context handed to Qt; elsewhere Qt's own choice stands.
#include "platform/linux/window/qt/qt_gl_context.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>

// After Qt, whose names Xlib's macros would clash with.
#include <GL/glx.h>

namespace platform::window {
namespace {

int attribute(Display* display, GLXFBConfig config, int name)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

// 8 bits per colour and no alpha, stencil or multisampling, as the window's
// visual; of those, the least depth of at least depthBits.
GLXFBConfig chooseConfig(Display* display, int depthBits)
{
    const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR,
                          GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                          GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, depthBits, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    GLXFBConfig best = nullptr;
    for (int i = 0; i < count; ++i) {
        const GLXFBConfig c = configs[i];
        if (attribute(display, c, GLX_RED_SIZE) != 8 || attribute(display, c, GLX_GREEN_SIZE) != 8 ||
            attribute(display, c, GLX_BLUE_SIZE) != 8 || attribute(display, c, GLX_ALPHA_SIZE) != 0 ||
            attribute(display, c, GLX_STENCIL_SIZE) != 0 || attribute(display, c, GLX_SAMPLES) > 0)
            continue;
        if (!best || attribute(display, c, GLX_DEPTH_SIZE) < attribute(display, best, GLX_DEPTH_SIZE))
            best = c;
    }
    if (configs)
        XFree(configs);
    return best;
}

QOpenGLContext* createGlxContext(int depthBits)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    const GLXFBConfig config = chooseConfig(display, depthBits);
    if (!config)
        return nullptr;
    const GLXContext native = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!native)
        return nullptr;
    QOpenGLContext* context = QNativeInterface::QGLXContext::fromNative(native);
    if (!context) {
        glXDestroyContext(display, native);
        return nullptr;
    }
    // Qt leaves an adopted context to its maker.
    QObject::connect(context, &QObject::destroyed,
                     [display, native] { glXDestroyContext(display, native); });
    return context;
}

}  // namespace

QOpenGLContext* createClientContext(QWindow* window, int depthBits)
{
    if (QOpenGLContext* context = createGlxContext(depthBits))
        return context;
    QSurfaceFormat format = window->requestedFormat();
    format.setDepthBufferSize(depthBits);
    auto* context = new QOpenGLContext;
    context->setFormat(format);
    if (!context->create()) {
        delete context;
        return nullptr;
    }
    return context;
}

}  // namespace platform::window
