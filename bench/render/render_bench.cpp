// Frames per second of renderFrame offscreen, for the largest built-in
// molecule (entry 12, 173 atoms) in the start-up viewport of 533 x 538.
#include <benchmark/benchmark.h>

#include "platform/entry/program_resources.h"
#include "render/frame.h"
#include "render/opengl.h"
#include "resources/resource_ids.h"
#include "tools/offscreen/offscreen_frame.h"
#include "view/view_state.h"

namespace {

void renderLargestMolecule(benchmark::State& state)
{
    // The viewer's start-up client area, whose fitted viewport is 533 x 538.
    OffscreenFrame frame;
    if (openOffscreenFrame(&frame, STARTUP_WINDOW_WIDTH, STARTUP_WINDOW_HEIGHT) !=
        OffscreenResult::Ready) {
        closeOffscreenFrame(&frame);
        state.SkipWithError("no offscreen OpenGL");
        return;
    }
    selectMolecule(12);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    for (auto _ : state) {
        viewState.yaw += 1.0;
        renderFrame(frame.dc);
        glFinish();  // count the drawing, not just the queueing
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    closeOffscreenFrame(&frame);
}

}  // namespace

BENCHMARK(renderLargestMolecule)->Unit(benchmark::kMillisecond)->UseRealTime();
// As the viewer's entry does, the program's resources go to the platform first.
int main(int argc, char** argv)
{
    platform::useProgramResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
