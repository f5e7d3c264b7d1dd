// A GL window on X11 with nothing of a toolkit: the GLX config choice, an X
// child window with the config's visual over a parent window, and the GLX
// rendering contexts that draw into it. A window system hands it the
// display's connections and the parent; the exposures stay the window
// system's to watch.
#pragma once

#include <stdint.h>

#include <memory>

typedef struct _XDisplay Display;
typedef struct __GLXFBConfigRec* GLXFBConfig;
typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// At least 8 bits per colour channel, no stencil, accumulation buffer or
// multisampling, double-buffered, a depth of at least `depthBits`: of those,
// exact 8-bit RGB without alpha and the least depth, the offscreen device
// context's choice, so a window's pixels are the snapshot tool's; on a
// deep-colour screen, which has no 8-bit configs, the nearest deeper one
// (colour_config.h). Null when the display has none.
GLXFBConfig chooseGlxConfig(Display* display, int depthBits);

struct GlxWindow {
    Display* display = nullptr;
    xcb_connection_t* connection = nullptr;
    uint32_t window = 0;  // an xcb_window_t
    uint32_t colormap = 0;
    GLXFBConfig config = nullptr;
    int depthBits = 0;
};

// A mapped child of `parent` at the rectangle given, which selects only its
// exposures and structure changes, so input goes on to the window under it.
// Null, with the reason kept, when there is no config for `depthBits`.
std::unique_ptr<GlxWindow> createGlxWindow(Display* display, xcb_connection_t* connection,
                                           uint32_t parent, int depthBits, int x, int y, int width,
                                           int height);
void placeGlxWindow(const GlxWindow& window, int x, int y, int width, int height);
void destroyGlxWindow(const GlxWindow& window);

// Contexts of the window's config, as opaque handles; null, with the reason
// kept, when GLX makes none.
void* createGlxContext(const GlxWindow& window);
bool makeGlxContextCurrent(const GlxWindow& window, void* context);
// Makes no context current when `context` is.
void releaseGlxContext(const GlxWindow& window, void* context);
// `window` may be gone already: the context's own display is used then.
void deleteGlxContext(const GlxWindow* window, void* context);
bool glxContextIsCurrent(void* context);
void swapGlxBuffers(const GlxWindow& window);

}  // namespace platform
