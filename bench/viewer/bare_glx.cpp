// The floor the viewer is measured against: one Xlib window with a GLX
// context and nothing else, drawing the viewer's frames with the viewer's own
// render code into a drawable of the same config and size, with the heap kept
// as the viewer keeps it. R starts and stops spinning; F, W and M show the
// first molecule, Water and the largest one.
//
//     kelvarin-bare-glx [--size WIDTHxHEIGHT]
//
// The size is the drawable's, which is the whole window here: give it the
// viewer's client area to draw the viewer's frames. It follows resizing, the
// scene viewport fitted as the viewer fits it.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/resize_rule.h"
#include "platform/entry/program_resources.h"
#include "platform/gl/gl_surface.h"
#include "platform/gl/glx/glx_window.h"
#include "platform/system/timeline.h"
#include "platform/win32.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "view/frame_timer.h"
#include "view/motion_steps.h"
#include "view/view_state.h"

namespace {

constexpr int kFirstMolecule = 0;
constexpr int kWater = 3;
constexpr int kLargestMolecule = 12;
constexpr int kDepthBits = 16;

class GlxWindowSurface : public platform::GlSurface {
public:
    GlxWindowSurface(Display* display, Window window, GLXFBConfig config, const int* size)
        : display_(display), window_(window), config_(config), size_(size)
    {}
    void* createContext(int) override
    {
        return glXCreateNewContext(display_, config_, GLX_RGBA_TYPE, nullptr, True);
    }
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
    int pixelWidth() const override { return size_[0]; }
    int pixelHeight() const override { return size_[1]; }

private:
    Display* display_;
    Window window_;
    GLXFBConfig config_;
    const int* size_;
};

// The viewer's size message: the viewport fitted to the client area.
void fitToClient(int width, int height)
{
    fitViewport(RECT{0, 0, width, height});
    setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

}  // namespace

int main(int argc, char** argv)
{
    platform::markTimeline("main");
    int size[2] = {STARTUP_VIEWPORT_WIDTH, STARTUP_VIEWPORT_HEIGHT};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%dx%d", &size[0], &size[1]) == 2 && size[0] > 0 &&
            size[1] > 0) {
            ++i;
            continue;
        }
        std::fputs("usage: kelvarin-bare-glx [--size WIDTHxHEIGHT]\n", stderr);
        return 2;
    }
    // As the viewer's entry does, the program's resources go to the platform first.
    platform::useProgramResources();
#if defined(__GLIBC__)
    // The viewer's heap setting (its start-up has why): without it, llvmpipe's
    // per-frame buffers fault in anew every frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("kelvarin-bare-glx: cannot open the display\n", stderr);
        return 1;
    }
    platform::markTimeline("display open");
    // The viewer's own window config.
    const GLXFBConfig config = platform::chooseGlxConfig(display, kDepthBits);
    XVisualInfo* visual = config ? glXGetVisualFromFBConfig(display, config) : nullptr;
    if (!visual) {
        std::fputs("kelvarin-bare-glx: no double-buffered 8-bit RGB config with a depth buffer\n",
                   stderr);
        return 1;
    }
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes windowAttributes = {};
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    // No background, as the viewer's GL window: the frame covers it.
    windowAttributes.background_pixmap = None;
    windowAttributes.event_mask =
        ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    Window window = XCreateWindow(display, root, 0, 0, unsigned(size[0]), unsigned(size[1]), 0,
                                  visual->depth, InputOutput, visual->visual,
                                  CWColormap | CWEventMask | CWBackPixmap, &windowAttributes);
    XFree(visual);
    XStoreName(display, window, "kelvarin-bare-glx");
    platform::markTimeline("window created");
    XMapWindow(display, window);
    platform::markTimeline("shown");

    HDC dc = platform::makeDeviceContext(
        nullptr, std::make_unique<GlxWindowSurface>(display, window, config, size));
    graphicsContext.deviceContext = dc;
    // The projection as the viewer makes it, from its start-up viewport.
    setUpGraphicsContext(dc, &graphicsContext.renderingContext, STARTUP_VIEWPORT_WIDTH,
                         STARTUP_VIEWPORT_HEIGHT);
    initScene();
    fitToClient(size[0], size[1]);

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
            platform::markTimeline("exposed");
            renderFrame(dc);
        } else if (event.type == ConfigureNotify &&
                   (event.xconfigure.width != size[0] || event.xconfigure.height != size[1])) {
            size[0] = event.xconfigure.width;
            size[1] = event.xconfigure.height;
            fitToClient(size[0], size[1]);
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
            } else if (key == XK_f) {
                selectMolecule(kFirstMolecule);
            } else if (key == XK_w) {
                selectMolecule(kWater);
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
