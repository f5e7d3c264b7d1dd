// Frames per second of renderFrame offscreen, for the largest built-in
// molecule (entry 12, 173 atoms) in the start-up viewport of 533 x 538.
#include <benchmark/benchmark.h>

#include "app/resize_rule.h"
#include "platform/linux/gl_surface.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/viewport.h"
#include "view/view_state.h"

namespace {

void renderLargestMolecule(benchmark::State& state)
{
    // The viewer's start-up client area, whose fitted viewport is 533 x 538.
    const RECT client = {0, 0, 533, 584};
    const ViewportRect fitted = fitViewportToClient(client);
    viewport = {client, fitted.x, fitted.y, fitted.width, fitted.height};
    HDC dc = platform::createOffscreenDeviceContext(client.right, client.bottom);
    if (!dc) {
        state.SkipWithError("no offscreen OpenGL");
        return;
    }
    graphicsContext.deviceContext = dc;
    setUpGraphicsContext(dc, &graphicsContext.renderingContext, viewport.width, viewport.height);
    initScene();
    setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    selectMolecule(12);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    for (auto _ : state) {
        viewState.yaw += 1.0;
        renderFrame(dc);
        glFinish();  // count the drawing, not just the queueing
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);

    tearDownGraphicsContext(graphicsContext.renderingContext);
    platform::releaseDeviceContext(dc);
}

}  // namespace

BENCHMARK(renderLargestMolecule)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
