#include "platform/backends/web/web_surface.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/system/diagnostics.h"

EM_ASYNC_JS(void, pageNextFrame, (), { await Module.kelvarinPage.nextFrame(); });
EM_JS(int, pageCanvasWidth, (int window), { return Module.kelvarinPage.canvasSize(window)[0]; });
EM_JS(int, pageCanvasHeight, (int window), { return Module.kelvarinPage.canvasSize(window)[1]; });
EM_JS(int, pageHasCanvas, (int window), { return Module.kelvarinPage.canvasSize(window) ? 1 : 0; });

void webGlStandInMadeCurrent();

namespace platform::web {
namespace {

class PictureSurface : public GlSurface {
public:
    explicit PictureSurface(int window)
        : window_(window), selector_("#kelvarin-picture-" + std::to_string(window))
    {}

    void* createContext(int depthBits) override
    {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = EM_FALSE;
        attributes.depth = depthBits > 0 ? EM_TRUE : EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        // The frame capture reads the picture back after it was presented.
        attributes.preserveDrawingBuffer = EM_TRUE;
        attributes.majorVersion = 1;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
            emscripten_webgl_create_context(selector_.c_str(), &attributes);
        if (context <= 0) {
            reportFailure("the browser gives this page no WebGL");
            return nullptr;
        }
        return reinterpret_cast<void*>(context);
    }

    bool makeCurrent(void* context) override
    {
        if (emscripten_webgl_make_context_current(handleOf(context)) != EMSCRIPTEN_RESULT_SUCCESS)
            return false;
        webGlStandInMadeCurrent();
        return true;
    }

    void doneCurrent(void*) override { emscripten_webgl_make_context_current(0); }

    void deleteContext(void* context) override
    {
        if (context)
            emscripten_webgl_destroy_context(handleOf(context));
    }

    bool swapBuffers(void*) override
    {
        pageNextFrame();
        return true;
    }

    int pixelWidth() const override { return pageCanvasWidth(window_); }
    int pixelHeight() const override { return pageCanvasHeight(window_); }

private:
    static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handleOf(void* context)
    {
        return EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(reinterpret_cast<intptr_t>(context));
    }

    int window_;
    std::string selector_;
};

}  // namespace

std::unique_ptr<GlSurface> createPictureSurface(int window)
{
    if (!pageHasCanvas(window))
        return nullptr;
    return std::make_unique<PictureSurface>(window);
}

}  // namespace platform::web
