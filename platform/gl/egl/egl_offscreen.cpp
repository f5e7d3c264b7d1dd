// Offscreen device contexts: an EGL pbuffer on Mesa's surfaceless platform,
// so tests and the snapshot tool draw with no display at all.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <memory>

#include "platform/gl/colour_config.h"
#include "platform/gl/gl_device_context.h"
#include "platform/system/diagnostics.h"

namespace {

EGLDisplay surfacelessDisplay()
{
    // The static runs the lambda once, so all surfaces share one initialized display. A failure is
    // kept too: later calls get EGL_NO_DISPLAY without another try.
    static EGLDisplay display = [] {
        // An extension function, so its address is asked for at run time.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return EGL_NO_DISPLAY;
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr))
            return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

// At least 8 bits per colour channel and a depth of at least depthBits,
// exact 8-bit RGB without alpha where there is one (colour_config.h).
EGLConfig chooseConfig(EGLDisplay display, EGLint depthBits)
{
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             depthBits,
                             EGL_NONE};
    EGLint count = 0;
    // With a null array the call only counts the matches. The second call fills an array of that
    // size and sets `count` to the number written.
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0)
        return nullptr;
    std::unique_ptr<EGLConfig[]> configs(new EGLConfig[count]);
    eglChooseConfig(display, wanted, configs.get(), count, &count);
    EGLConfig best = nullptr;
    platform::ColourConfig bestTraits;
    for (EGLint i = 0; i < count; ++i) {
        platform::ColourConfig traits;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &traits.red);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &traits.green);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &traits.blue);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &traits.alpha);
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &traits.depth);
        // A colour size that could not be read is still 0, so its config drops out here.
        if (!platform::configFits(traits, depthBits))
            continue;
        // The first fitting config is taken as it is; after that only a strictly better one
        // replaces it, so a tie keeps EGL's order.
        if (!best || platform::betterConfig(traits, bestTraits)) {
            best = configs[i];
            bestTraits = traits;
        }
    }
    return best;
}

EGLint depthOf(EGLDisplay display, EGLConfig config)
{
    EGLint depth = 0;
    eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depth);
    return depth;
}

EGLSurface createPbuffer(EGLDisplay display, EGLConfig config, int width, int height)
{
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display, config, size);
}

// A pbuffer's depth buffer is fixed when it is made: one made with the least
// depth is remade, before its first context, for a pixel format that wants more.
class PbufferSurface : public platform::GlSurface {
public:
    // Takes over `surface`, which the destructor destroys. The display is shared and is left
    // initialized.
    PbufferSurface(EGLDisplay display, EGLConfig config, EGLSurface surface, int width, int height)
        : display_(display), config_(config), surface_(surface), width_(width), height_(height)
    {}
    ~PbufferSurface() override { eglDestroySurface(display_, surface_); }

    void* createContext(int depthBits) override
    {
        // With a 16-bit config a request for 16 goes straight on, while one for 24 needs a new
        // pbuffer. That is possible only while no context exists, because existing ones were made
        // for the old config; with contexts_ at 1 the request gives null.
        if (depthOf(display_, config_) < depthBits) {
            EGLConfig deeper = contexts_ == 0 ? chooseConfig(display_, depthBits) : nullptr;
            EGLSurface surface =
                deeper ? createPbuffer(display_, deeper, width_, height_) : EGL_NO_SURFACE;
            if (surface == EGL_NO_SURFACE)
                return nullptr;
            // The old pbuffer goes only once its replacement exists, so a failed attempt leaves
            // this surface and its config usable.
            eglDestroySurface(display_, surface_);
            config_ = deeper;
            surface_ = surface;
        }
        // EGL's current API is OpenGL ES until a thread binds another, and eglCreateContext makes
        // a context of the bound API.
        eglBindAPI(EGL_OPENGL_API);
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        // EGL_NO_CONTEXT as the share argument: the contexts of a surface share no textures or
        // display lists.
        EGLContext context = eglCreateContext(display_, config_, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) {
            platform::reportFailure("offscreen context: eglCreateContext failed (EGL error 0x%04X)",
                                    unsigned(eglGetError()));
            return nullptr;
        }
        // Counts successes only, to pair with the decrement in deleteContext. Back at 0, the
        // pbuffer may be remade again.
        ++contexts_;
        return context;
    }
    bool makeCurrent(void* context) override
    {
        // The same pbuffer serves for drawing and for reading back.
        return eglMakeCurrent(display_, surface_, surface_, static_cast<EGLContext>(context));
    }
    void doneCurrent(void*) override
    {
        // Releases whatever context is current on the calling thread; the argument is not looked
        // at.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    void deleteContext(void* context) override
    {
        // EGL puts off destroying a context that is still current until it is released, but
        // contexts_ drops at once.
        eglDestroyContext(display_, static_cast<EGLContext>(context));
        --contexts_;
    }
    // A pbuffer has one buffer; what was drawn stays readable after the swap.
    bool swapBuffers(void*) override { return eglSwapBuffers(display_, surface_); }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }

private:
    EGLDisplay display_;
    EGLConfig config_;
    EGLSurface surface_;
    int width_;
    int height_;
    int contexts_ = 0;
};

}  // namespace

std::unique_ptr<platform::GlSurface> platform::createOffscreenSurface(int width, int height)
{
    // Refused before EGL is touched, so an empty size gets its own message.
    if (width <= 0 || height <= 0) {
        platform::reportFailure("offscreen device context: the size %dx%d is empty", width, height);
        return nullptr;
    }
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        platform::reportFailure("offscreen device context: EGL has no display on Mesa's "
                                "surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    // 16 bits is only the starting depth, as the pixel format is not known yet; createContext asks
    // for more when it must.
    EGLConfig config = chooseConfig(display, 16);
    if (!config) {
        platform::reportFailure("offscreen device context: no EGL pbuffer config with 8-bit RGB, "
                                "no alpha and 16 or more depth bits for OpenGL");
        return nullptr;
    }
    EGLSurface surface = createPbuffer(display, config, width, height);
    if (surface == EGL_NO_SURFACE) {
        platform::reportFailure("offscreen device context: eglCreatePbufferSurface %dx%d failed "
                                "(EGL error 0x%04X)",
                                width, height, unsigned(eglGetError()));
        return nullptr;
    }
    // From here the object owns the pbuffer.
    return std::make_unique<PbufferSurface>(display, config, surface, width, height);
}

HDC platform::createOffscreenDeviceContext(int width, int height)
{
    std::unique_ptr<GlSurface> surface = createOffscreenSurface(width, height);
    // createOffscreenSurface has already reported the reason for a null. The device context takes
    // the surface over and has no window, hence the nullptr.
    return surface ? makeDeviceContext(nullptr, std::move(surface)) : nullptr;
}
