// The floor the viewer is measured against: one Xlib window with a GLX
// context and nothing else, drawing the viewer's frames with the viewer's own
// render code. R starts and stops spinning, M shows the largest molecule.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <memory>

#include "platform/linux/gl_surface.h"
#include "platform/win32.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "resources/resource_ids.h"
#include "view/frame_timer.h"
#include "view/motion_steps.h"
#include "view/view_state.h"

namespace {

// The start-up viewport's size, the whole window here.
constexpr int kWidth = STARTUP_VIEWPORT_WIDTH;
constexpr int kHeight = STARTUP_VIEWPORT_HEIGHT;
constexpr int kLargestMolecule = 12;

class GlxWindowSurface : public platform::GlSurface {
public:
    GlxWindowSurface(Display* display, Window window, XVisualInfo* visual)
        : display_(display), window_(window), visual_(visual)
    {
    }
    // The visual was chosen with the depth the viewer asks for.
    void* createContext(int) override { return glXCreateContext(display_, visual_, nullptr, True); }
    bool makeCurrent(void* context) override
    {
        return glXMakeCurrent(display_, window_, static_cast<GLXContext>(context));
    }
    void doneCurrent(void*) override { glXMakeCurrent(display_, None, nullptr); }
    void deleteContext(void* context) override
    {
        glXDestroyContext(display_, static_cast<GLXContext>(context));
    }
    bool swapBuffers(void*) override
    {
        glXSwapBuffers(display_, window_);
        return true;
    }
    int pixelWidth() const override { return kWidth; }
    int pixelHeight() const override { return kHeight; }

private:
    Display* display_;
    Window window_;
    XVisualInfo* visual_;
};

}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("kelvarin-bare-glx: cannot open the display\n", stderr);
        return 1;
    }
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                        GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 16, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) {
        std::fputs("kelvarin-bare-glx: no double-buffered RGB visual with depth\n", stderr);
        return 1;
    }
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes windowAttributes = {};
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    windowAttributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    Window window = XCreateWindow(display, root, 0, 0, kWidth, kHeight, 0, visual->depth,
                                  InputOutput, visual->visual, CWColormap | CWEventMask,
                                  &windowAttributes);
    XStoreName(display, window, "kelvarin-bare-glx");
    XMapWindow(display, window);

    HDC dc = platform::makeDeviceContext(nullptr,
                                         std::make_unique<GlxWindowSurface>(display, window, visual));
    graphicsContext.deviceContext = dc;
    setUpGraphicsContext(dc, &graphicsContext.renderingContext, kWidth, kHeight);
    initScene();

    // Like the viewer: the first frame once the window can show it, then
    // frames only on exposure unless spinning.
    bool spinning = false;
    for (;;) {
        if (spinning && !XPending(display)) {
            stepYawPositive();
            renderFrame(dc);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            renderFrame(dc);
        } else if (event.type == KeyRelease) {
            // Ignore the release half of auto-repeat.
            if (XEventsQueued(display, QueuedAfterReading)) {
                XEvent next;
                XPeekEvent(display, &next);
                if (next.type == KeyPress && next.xkey.time == event.xkey.time &&
                    next.xkey.keycode == event.xkey.keycode)
                    continue;
            }
            KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_r) {
                spinning = !spinning;
                frameTimerRestart();
            } else if (key == XK_m) {
                selectMolecule(kLargestMolecule);
            } else if (key == XK_Escape) {
                break;
            }
            renderFrame(dc);
        }
    }
    tearDownGraphicsContext(graphicsContext.renderingContext);
    platform::releaseDeviceContext(dc);
    XCloseDisplay(display);
    return 0;
}
