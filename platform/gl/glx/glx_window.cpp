// GLX configs, windows and contexts over plain X handles.
#include "platform/gl/glx/glx_window.h"

#include <GL/glx.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <algorithm>

#include "platform/gl/colour_config.h"
#include "platform/system/diagnostics.h"

namespace platform {
namespace {

// The 0 set beforehand is the answer when the query writes nothing, so a failed query reads as a
// size of 0.
int attribute(Display* display, GLXFBConfig config, int name)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

}  // namespace

// Works in two passes: GLX narrows the list by minimum sizes, then the loop drops what a minimum
// cannot rule out and keeps the best of the rest.
GLXFBConfig chooseGlxConfig(Display* display, int depthBits)
{
    // Name and value pairs, ended by a 0. The sizes are lower bounds: asking for 16 depth bits can
    // also return configs with 24 or 32.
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
        // A visual ID of 0 means the config has no X visual, and createGlxWindow needs one to
        // create its window and colormap.
        if (!configFits(traits, depthBits) || attribute(display, c, GLX_STENCIL_SIZE) != 0 ||
            attribute(display, c, GLX_SAMPLES) != 0 ||
            attribute(display, c, GLX_ACCUM_RED_SIZE) != 0 ||
            attribute(display, c, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG ||
            attribute(display, c, GLX_VISUAL_ID) == 0)
            continue;
        // `bestTraits` means something only once `best` is set, so the first config that fits is
        // taken without a comparison.
        if (!best || betterConfig(traits, bestTraits)) {
            best = c;
            bestTraits = traits;
        }
    }
    // This frees only the array; the config handle picked from it stays valid for the display.
    if (configs)
        XFree(configs);
    return best;
}

// The steps depend on each other: the config gives the visual, the visual gives the colormap, and
// the window needs both. The record returned has no destructor that frees X resources, so the
// owner must call destroyGlxWindow before dropping it.
std::unique_ptr<GlxWindow> createGlxWindow(Display* display, xcb_connection_t* connection,
                                           uint32_t parent, int depthBits, int x, int y, int width,
                                           int height)
{
    const GLXFBConfig config = chooseGlxConfig(display, depthBits);
    XVisualInfo* visual = config ? glXGetVisualFromFBConfig(display, config) : nullptr;
    if (!visual) {
        reportFailure("GL surface: GLX has no window config with at least 8 bits per colour and a "
                      "%d-bit depth buffer",
                      depthBits);
        return nullptr;
    }
    auto gl = std::make_unique<GlxWindow>();
    gl->display = display;
    gl->connection = connection;
    gl->config = config;
    gl->depthBits = depthBits;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    gl->colormap = xcb_generate_id(connection);
    // The config's visual can differ from the parent's, and X then refuses a window that merely
    // inherits the parent's colormap. Hence a colormap of its own, and an explicit border pixel
    // below.
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, gl->colormap, screen->root,
                        xcb_visualid_t(visual->visualid));
    gl->window = xcb_generate_id(connection);
    // No background: what the last frame left stays until the next.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                               gl->colormap};
    // X reads `values` in the order of the mask bits, lowest first, so a new attribute must go
    // into the array at its bit's place. The 1 by 1 size is a placeholder: placeGlxWindow sets the
    // real rectangle before the window is mapped, so it first appears where it belongs.
    xcb_create_window(
        connection, uint8_t(visual->depth), gl->window, parent, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, xcb_visualid_t(visual->visualid),
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
    XFree(visual);
    placeGlxWindow(*gl, x, y, width, height);
    xcb_map_window(connection, gl->window);
    xcb_flush(connection);
    return gl;
}

// Clamps the rectangle to what the request can carry. X refuses a width or height of 0, so 0
// becomes 1, and an x of -5 becomes 0 instead of wrapping to 4294967291 in the unsigned cast.
// Clamping the position leaves the size as given.
void placeGlxWindow(const GlxWindow& window, int x, int y, int width, int height)
{
    const uint32_t values[] = {uint32_t(std::max(0, x)), uint32_t(std::max(0, y)),
                               uint32_t(std::max(1, width)), uint32_t(std::max(1, height))};
    xcb_configure_window(window.connection, window.window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(window.connection);
}

// Frees the X resources only: contexts made for the window need deleteGlxContext, and the record
// keeps its old IDs, which must not be used again.
void destroyGlxWindow(const GlxWindow& window)
{
    xcb_destroy_window(window.connection, window.window);
    xcb_free_colormap(window.connection, window.colormap);
    xcb_flush(window.connection);
}

// The null share argument gives each context its own display lists and textures, so glyph lists
// built in one do not exist in another.
void* createGlxContext(const GlxWindow& window)
{
    const GLXContext context =
        glXCreateNewContext(window.display, window.config, GLX_RGBA_TYPE, nullptr, True);
    if (!context)
        reportFailure("GL surface: glXCreateNewContext failed for the client area's window");
    return context;
}

// Both the context and the drawable are compared, since the same context may be current on another
// window and must then be bound again.
bool makeGlxContextCurrent(const GlxWindow& window, void* context)
{
    if (glXGetCurrentContext() == context && glXGetCurrentDrawable() == window.window)
        return true;
    return glXMakeCurrent(window.display, window.window, static_cast<GLXContext>(context));
}

void releaseGlxContext(const GlxWindow& window, void* context)
{
    if (glXGetCurrentContext() == context)
        glXMakeCurrent(window.display, 0, nullptr);
}

void deleteGlxContext(const GlxWindow* window, void* context)
{
    // Without a window the display has to be read here, before the context is unbound: once
    // nothing is current, GLX has no current display to give.
    Display* display = window ? window->display : glXGetCurrentDisplay();
    // GLX puts off destroying a context while it is current, so it is unbound first.
    if (glXGetCurrentContext() == context)
        glXMakeCurrent(display, 0, nullptr);
    if (display)
        glXDestroyContext(display, static_cast<GLXContext>(context));
}

bool glxContextIsCurrent(void* context)
{
    // With nothing current GLX returns null, which a null `context` would match without the first
    // test.
    return context && glXGetCurrentContext() == context;
}

void swapGlxBuffers(const GlxWindow& window)
{
    glXSwapBuffers(window.display, window.window);
}

}  // namespace platform
