// Building the night scene from nothing, headless: meshes, textures, sounds, objects and HUD.

#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/content/NightScene.h"

namespace {

void BM_NightSceneBuildHeadless(benchmark::State& state) {
    for (auto _ : state) {
        gk::Engine engine(std::make_unique<gk::HeadlessPlatform>(gk::HeadlessOptions{}));
        const gk::content::NightSceneRefs refs = gk::content::BuildNightScene(engine);
        benchmark::DoNotOptimize(refs.camera);
        state.counters["objects"] = static_cast<double>(engine.scene.ObjectCount());
    }
}
BENCHMARK(BM_NightSceneBuildHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
