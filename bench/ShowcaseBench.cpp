// The showcase tunnel at 1280x720 on a real window (under Xvfb: Mesa's llvmpipe), frame by frame:
// the median, 95th and 99th-percentile frame time over 300 frames and the share over 34 ms,
// without the 30 fps limiter, and the renderer's draw calls and state changes per frame.
// --two-cores pins it and the rasteriser to two cores. scripts/bench starts its own Xvfb when no
// display is set. With GLOAMKEEP_BENCH_SHOTS=DIR each run writes its last frame into DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "game/content/ShowcaseScene.h"

namespace gk {
namespace {

void ShowcaseFrame(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    SdlOptions options;
    options.size = {1280, 720};
    options.pauseOnFocusLoss = false;  // the frames measured are the game running
    options.title = "Gloamkeep showcase bench";
    auto opened = SdlPlatform::Open(options);
    if (auto* error = std::get_if<std::string>(&opened)) {
        state.SkipWithError(("no window: " + *error).c_str());
        return;
    }
    Engine engine(std::move(std::get<std::unique_ptr<SdlPlatform>>(opened)));
    Renderer renderer(engine);
    ParticleWorld particles(engine);
    engine.time.SetTargetFrameRate(0);  // measure the frame, not the limiter's sleep
    BuildShowcaseScene(engine);
    // Warm up: uploads, the glyph atlas, the fire reaching its steady state.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 30.0);

    TimeFrames(state, engine, renderer, "showcase");
}
BENCHMARK(ShowcaseFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// The CPU side of the showcase's UI each frame: draw order, text layout with the real font's
// advances, atlas lookups and the batched triangles (no GPU).
void ShowcaseUiTriangles(benchmark::State& state) {
    HeadlessOptions options;
    options.screenSize = {1280, 720};
    Engine engine(std::make_unique<HeadlessPlatform>(options));
    Renderer renderer(engine);
    BuildShowcaseScene(engine);
    engine.RunFrame(1.0 / 30.0);
    size_t vertices = 0;
    for (auto _ : state) {
        Renderer::UiFrame ui = renderer.BuildUi();
        vertices = ui.vertices.size();
        benchmark::DoNotOptimize(ui);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(ShowcaseUiTriangles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gk

int main(int argc, char** argv) {
    gk::UseTwoCores(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
