/*
 * Gives a window's canvas a drawable that holds the program back after each swap until the page's
 * next frame. createPictureSurface finds the canvas by window number and wraps the GL layer's
 * surface, which does the actual work.
 */
#include "platform/backends/web/web_surface.h"

#include <emscripten.h>

#include <string>

#include "platform/gl/webgl/webgl_gl.h"

// Suspends the C++ caller until the promise settles, while the browser's event loop goes on
// running. Page events can therefore arrive in the middle of a swap.
EM_ASYNC_JS(void, pageNextFrame, (), { await Module.kelvarinPage.nextFrame(); });
EM_JS(int, pageHasCanvas, (int window), { return Module.kelvarinPage.canvasSize(window) ? 1 : 0; });

namespace platform::web {
namespace {

// The GL layer's drawable on the canvas, which presents at each swap; the
// page then waits for the browser to show it.
class PictureSurface : public GlSurface {
public:
    // Takes ownership and must not be given null, as the methods use the surface unchecked.
    explicit PictureSurface(std::unique_ptr<GlSurface> canvas) : canvas_(std::move(canvas)) {}

    void* createContext(int depthBits) override { return canvas_->createContext(depthBits); }
    bool makeCurrent(void* context) override { return canvas_->makeCurrent(context); }
    void doneCurrent(void* context) override { canvas_->doneCurrent(context); }
    void deleteContext(void* context) override { canvas_->deleteContext(context); }

    bool swapBuffers(void* context) override
    {
        // The picture is presented first and the result kept across the wait.
        const bool presented = canvas_->swapBuffers(context);
        pageNextFrame();
        return presented;
    }

    int pixelWidth() const override { return canvas_->pixelWidth(); }
    int pixelHeight() const override { return canvas_->pixelHeight(); }

private:
    std::unique_ptr<GlSurface> canvas_;
};

}  // namespace

std::unique_ptr<GlSurface> createPictureSurface(int window)
{
    if (!pageHasCanvas(window))
        return nullptr;
    const std::string selector = "#kelvarin-picture-" + std::to_string(window);
    std::unique_ptr<GlSurface> canvas = createCanvasSurface(selector.c_str());
    // A failed canvas surface is passed on as null, never wrapped.
    return canvas ? std::make_unique<PictureSurface>(std::move(canvas)) : nullptr;
}

}  // namespace platform::web
