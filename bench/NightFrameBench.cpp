// The night scene at 1280x720 on a real window (under Xvfb: Mesa's llvmpipe), from each room's
// view: the median and 95th-percentile frame time over 300 frames without the 30 fps limiter,
// the process's CPU time per frame, and the renderer's draw calls and state changes. Part of
// render_bench, which needs a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/NightScene.h"
#include "game/content/Scenes.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

// 0: the hub; 1..4: the tunnels; 5: the vent engine; 6: the dig.
const Transform* RoomView(const content::NightSceneRefs& refs, int room) {
    if (room == 0) return refs.viewTunnels;
    if (room <= 4) return refs.viewTunnel[static_cast<size_t>(room - 1)];
    return room == 5 ? refs.viewVentMachine : refs.viewDig;
}

void NightFrame(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    SdlOptions options;
    options.size = {1280, 720};
    options.pauseOnFocusLoss = false;  // the frames measured are the game running
    options.title = "Gloamkeep night bench";
    auto opened = SdlPlatform::Open(options);
    if (auto* error = std::get_if<std::string>(&opened)) {
        state.SkipWithError(("no window: " + *error).c_str());
        return;
    }
    Engine engine(std::move(std::get<std::unique_ptr<SdlPlatform>>(opened)));
    Renderer renderer(engine);
    ParticleWorld particles(engine);
    // The progress saves into a store kept in memory (never opened on a file).
    PreferenceStore store;
    PlayerPreferences::SetPreferenceStore(&store);
    // The night reads its record from the progress object, as when the loader made it.
    CreateAppLifetimeObjects(engine);
    const content::NightSceneRefs refs = content::BuildNightScene(engine);
    // The intro's camera hold would fight the room's view.
    refs.intro->SetActive(false);
    refs.introHands->GetGameObject().SetActive(false);
    if (const Transform* view = RoomView(refs, static_cast<int>(state.range(0)))) {
        refs.mainCamera->SetPosition(view->Position());
        refs.mainCamera->SetRotation(view->Rotation());
    }
    // Warm up: uploads, the glyph atlas, the torches lit and their fire at its steady state.
    for (int i = 0; i < 45; ++i) engine.RunFrame(1.0 / 30.0);
    // The game's settings asked for 30 fps on their first frame: measure the frame, not the
    // limiter's sleep.
    engine.time.SetTargetFrameRate(0);

    std::vector<double> frames;
    frames.reserve(300);
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(1.0 / 30.0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000.0);
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) return;
    state.counters["cpu_ms_per_frame"] = cpuMs / static_cast<double>(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["drawCalls"] = renderer.LastFrameStats().drawCalls;
    state.counters["stateChanges"] = renderer.LastFrameStats().stateChanges;
    // The last frame as a PNG, to hold a change to the renderer against the look before it.
    if (const char* folder = std::getenv("GLOAMKEEP_BENCH_SHOTS")) {
        WritePng(std::string(folder) + "/" + "night-room" + std::to_string(state.range(0)) + ".png",
                 engine.GetPlatform().CaptureScreen());
    }
    PlayerPreferences::SetPreferenceStore(nullptr);
}
BENCHMARK(NightFrame)
    ->ArgName("room")
    ->DenseRange(0, 6)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gk
