// Building the night scene headless: objects, meshes and HUD (every night), and with its sounds
// and textures (the first night of a run).

#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/content/NightAssets.h"
#include "game/content/NightScene.h"
#include "game/content/Sounds.h"

namespace {

void BM_NightSceneBuildHeadless(benchmark::State& state) {
    for (auto _ : state) {
        gk::Engine engine(std::make_unique<gk::HeadlessPlatform>(gk::HeadlessOptions{}));
        gk::content::BuildNightScene(engine);
        benchmark::DoNotOptimize(engine.scene.ObjectCount());
        state.counters["objects"] = static_cast<double>(engine.scene.ObjectCount());
    }
}
BENCHMARK(BM_NightSceneBuildHeadless)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The first night of a run: its sounds and textures are made as well.
void BM_NightSceneBuildFromNothingHeadless(benchmark::State& state) {
    for (auto _ : state) {
        gk::content::NightAssets::Clear();
        gk::Engine engine(std::make_unique<gk::HeadlessPlatform>(gk::HeadlessOptions{}));
        gk::content::BuildNightScene(engine);
        benchmark::DoNotOptimize(engine.scene.ObjectCount());
    }
}
BENCHMARK(BM_NightSceneBuildFromNothingHeadless)->Unit(benchmark::kMillisecond);

// Its costliest parts on their own: a rock texture and the fire's loop.
void BM_NightRockTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gk::ProceduralTexture::Rock(128, 11));
}
BENCHMARK(BM_NightRockTexture)->Unit(benchmark::kMillisecond);

void BM_NightFireLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gk::content::TorchFireLoop());
}
BENCHMARK(BM_NightFireLoop)->Unit(benchmark::kMillisecond);

void BM_NightRockBlock(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(gk::MeshBuilder::RockBlock({3, 3, 1}, 0.3f, 7, 8));
}
BENCHMARK(BM_NightRockBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
