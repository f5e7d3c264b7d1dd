// Drawables on canvases: a WebGL 2 context per rendering context, which
// draws into the layer's framebuffer and shows it on the canvas at each swap.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <string>

#include "platform/gl/gl_device_context.h"
#include "platform/gl/webgl/fixed_function_context.h"
#include "platform/gl/webgl/pipeline.h"
#include "platform/gl/webgl/surface_size.h"
#include "platform/gl/webgl/webgl_gl.h"
#include "platform/system/diagnostics.h"

namespace {

using platform::webgl::FixedFunctionContext;

// A canvas of its own for a drawable with no window: in the document, so
// WebGL can find it by its id, but out of the layout and never seen.
EM_JS(void, addOffscreenCanvas, (const char* id, int width, int height), {
    const canvas = document.createElement('canvas');
    canvas.id = UTF8ToString(id);
    canvas.width = width;
    canvas.height = height;
    canvas.style.display = 'none';
    document.body.appendChild(canvas);
});

// Does nothing when the id is not in the document, so a canvas the page has already taken away is
// no error.
EM_JS(void, removeOffscreenCanvas, (const char* id), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (canvas)
        canvas.remove();
});

// One canvas as a drawable. The void* each method takes is the FixedFunctionContext that
// createContext returned; it belongs to the caller until deleteContext frees it.
class CanvasSurface : public platform::GlSurface {
public:
    CanvasSurface(std::string selector, std::string ownId)
        : selector_(std::move(selector)), ownId_(std::move(ownId))
    {}
    ~CanvasSurface() override
    {
        // Only a canvas made by createOffscreenSurface leaves the document with its surface; one
        // named by createCanvasSurface has an empty ownId_ and stays.
        if (!ownId_.empty())
            removeOffscreenCanvas(ownId_.c_str());
    }

    // Makes the WebGL context and records what it is to be drawn with, but no GL objects yet:
    // those need the context to be current, so makeCurrent builds them on first use. Returns null,
    // after a report, when the canvas gives no WebGL 2 context.
    void* createContext(int depthBits) override
    {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        // The frame is drawn into the layer's framebuffer, with the pixel
        // format's depth; the canvas only shows it, as a desktop window
        // shows a single-sampled picture.
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.premultipliedAlpha = EM_FALSE;
        // The canvas need not keep its picture after it is shown, since the frame itself lives in
        // the layer's framebuffer.
        attributes.preserveDrawingBuffer = EM_FALSE;
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
            emscripten_webgl_create_context(selector_.c_str(), &attributes);
        // Emscripten returns a positive handle on success and zero or a negative error code
        // otherwise, which the report prints.
        if (handle <= 0) {
            platform::reportFailure("WebGL: the canvas %s gives no WebGL 2 context (error %d)",
                                    selector_.c_str(), int(handle));
            return nullptr;
        }
        auto* context = new FixedFunctionContext;
        context->webGlContext = int(handle);
        context->depthBits = depthBits;
        context->canvasSelector = selector_;
        return context;
    }

    // The order matters: the WebGL context becomes current first, because building the pipeline
    // issues GL calls, and the layer's own pointer is set only once a pipeline exists. The GL
    // entry points therefore find a pipeline in the current context and use it without a check.
    bool makeCurrent(void* opaque) override
    {
        auto* context = static_cast<FixedFunctionContext*>(opaque);
        if (emscripten_webgl_make_context_current(context->webGlContext) !=
            EMSCRIPTEN_RESULT_SUCCESS)
            return false;
        if (!context->pipeline) {
            auto pipeline = std::make_unique<platform::webgl::Pipeline>();
            // On failure the context keeps no pipeline, so the next makeCurrent tries again.
            if (!platform::webgl::createPipeline(pipeline.get()))
                return false;
            context->pipeline = std::move(pipeline);
        }
        platform::webgl::setCurrentContext(context);
        int width = 0, height = 0;
        platform::webgl::surfaceSize(context, &width, &height);
        // Fits the framebuffer now so that drawing before the first glClear has one of the
        // canvas's size; glClear repeats this for each frame.
        platform::webgl::fitFramebuffer(context->pipeline.get(), width, height, context->depthBits);
        return true;
    }

    void doneCurrent(void* opaque) override
    {
        // Spheres still batched must be drawn while their WebGL context is current, so this comes
        // before both pointers are cleared.
        platform::webgl::flushSpheres(static_cast<FixedFunctionContext*>(opaque));
        platform::webgl::setCurrentContext(nullptr);
        emscripten_webgl_make_context_current(0);
    }

    void deleteContext(void* opaque) override
    {
        auto* context = static_cast<FixedFunctionContext*>(opaque);
        // Clears the layer's pointer if it names this context, or the GL calls would go on using
        // freed memory.
        if (platform::webgl::currentContext() == context)
            platform::webgl::setCurrentContext(nullptr);
        // The pipeline's GL objects can be released only with their own context current. Without a
        // pipeline, or when the context cannot be made current, this step is skipped and the rest
        // is still freed.
        if (context->pipeline && emscripten_webgl_make_context_current(context->webGlContext) ==
                                     EMSCRIPTEN_RESULT_SUCCESS)
            platform::webgl::destroyPipeline(context->pipeline.get());
        emscripten_webgl_destroy_context(context->webGlContext);
        delete context;
    }

    bool swapBuffers(void* opaque) override
    {
        auto* context = static_cast<FixedFunctionContext*>(opaque);
        // False when the context was never made current, and so has no pipeline, or when the
        // browser has taken the WebGL context away.
        if (!context->pipeline || emscripten_is_webgl_context_lost(context->webGlContext))
            return false;
        // The last spheres of the frame may still be waiting in the batch; they must reach the
        // framebuffer before it is shown.
        platform::webgl::flushSpheres(context);
        // The canvas's size is read again here, since it may have changed after the framebuffer
        // was fitted to it.
        platform::webgl::present(context->pipeline.get(), pixelWidth(), pixelHeight());
        return true;
    }

    int pixelWidth() const override { return size().first; }
    int pixelHeight() const override { return size().second; }

private:
    // Asks the canvas each time instead of keeping a size, so a resize by the page is seen at
    // once. Gives 0 by 0 when the canvas cannot be found.
    std::pair<int, int> size() const
    {
        int width = 0, height = 0;
        emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
        return {width, height};
    }

    std::string selector_;
    std::string ownId_;  // the offscreen canvas this surface made, if any
};

// Counts up and is never lowered, so an id is not used twice even after its canvas is removed.
int offscreenCanvases = 0;

}  // namespace

// Sets both sizes to zero first, so a failed query leaves 0 by 0 and not stale numbers.
void platform::webgl::surfaceSize(const FixedFunctionContext* context, int* width, int* height)
{
    *width = 0;
    *height = 0;
    emscripten_get_canvas_element_size(context->canvasSelector.c_str(), width, height);
}

std::unique_ptr<platform::GlSurface> platform::createCanvasSurface(const char* canvasSelector)
{
    return std::make_unique<CanvasSurface>(canvasSelector ? canvasSelector : "", std::string());
}

// False with no current context, which is not the same as a lost one.
bool platform::webGlContextLost()
{
    const FixedFunctionContext* context = platform::webgl::currentContext();
    return context && emscripten_is_webgl_context_lost(context->webGlContext);
}

// Refuses an empty size with a report and null before anything is added to the document.
std::unique_ptr<platform::GlSurface> platform::createOffscreenSurface(int width, int height)
{
    if (width <= 0 || height <= 0) {
        platform::reportFailure("offscreen device context: the size %dx%d is empty", width, height);
        return nullptr;
    }
    const std::string id = "kelvarin-offscreen-" + std::to_string(++offscreenCanvases);
    addOffscreenCanvas(id.c_str(), width, height);
    // The selector is the id with "#" before it, while the bare id goes along as ownId_ so that
    // the destructor removes the canvas.
    return std::make_unique<CanvasSurface>("#" + id, id);
}

// The device context has no window and takes over the surface; a refused size gives null here too.
HDC platform::createOffscreenDeviceContext(int width, int height)
{
    std::unique_ptr<GlSurface> surface = createOffscreenSurface(width, height);
    return surface ? makeDeviceContext(nullptr, std::move(surface)) : nullptr;
}
