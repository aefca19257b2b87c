// The dig, headless, through the whole app (`--night N`):
//  - TapToHit: one tap on the rock face to the block's hit: the ray from the camera through the
//    touch, the block found on what it hit and asked whether it may be struck, the pick's hand-off
//    and the strike's bookkeeping (the swing takes no time here and the block never breaks, so
//    every iteration is the same tap).
//  - FullDigNight5: the last night's quota dug by script, block by block with `tapobject`, from the
//    player's arrival at the face to the bomb set: the wall time of the whole dig.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/NightState.h"
#include "app/ScriptRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "game/machinery/BlockController.h"
#include "game/machinery/PickAxe.h"
#include "game/night/Game.h"

namespace gk {
namespace {

std::filesystem::path BenchFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("gloamkeep-dig-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

bool Run(App& app, const std::string& text) {
    auto parsed = ParseScript("bench.txt", text, app.GetEngine().GetPlatform().ScreenSize());
    if (std::holds_alternative<std::string>(parsed)) return false;
    return ScriptRunner(app, std::get<Script>(parsed)).Run() == 0;
}

// The app in the night with the player at rest at the face; null when it did not get there.
std::unique_ptr<App> AtTheFace(benchmark::State& state, int night) {
    HeadlessOptions headless;
    headless.dataFolder = BenchFolder();
    Options options;
    options.night = night;
    options.seed = 1;
    auto app = std::make_unique<App>(options, std::make_unique<HeadlessPlatform>(headless));
    if (app->Start() || !Run(*app, "wait 5\nclick ButtonDigRoom\nwait 3\n") || !Game::Instance() ||
        Game::Instance()->currentRoom != Rooms::dig) {
        state.SkipWithError("the night did not reach the face");
        return nullptr;
    }
    return app;
}

void TapToHit(benchmark::State& state) {
    std::unique_ptr<App> app = AtTheFace(state, 1);
    if (!app) return;
    Engine& engine = app->GetEngine();
    Game& game = *Game::Instance();
    auto& pick = *dynamic_cast<PickAxe*>(game.pickAxe.Get());
    pick.hitSpeed = 0.0f;
    pick.breakableHitEffect = nullptr;
    auto* face = dynamic_cast<BlockController*>(game.blockController.Get());
    Block& target = *face->activeBlocks[4];
    target.critChance = 0.0f;
    target.SetLives(1 << 30);
    const auto point = std::get<glm::vec2>(ObjectScreenPoint(engine, "Block4"));
    PhysicsWorld& physics = *engine.GetSystem<PhysicsWorld>();
    for (auto _ : state) {
        const Camera* camera = Camera::Main(engine);
        const auto hit = physics.Raycast(camera->ScreenPointToRay(point), 1000.0f,
                                         LayerMask(SceneObject::kTappableLayer));
        BlockLink* block = hit ? hit->object->GetComponentInParent<BlockLink>() : nullptr;
        if (block && pick.IsReadyToHit() && face->IsBlockActive(*block)) pick.HitBlock(*block);
        // Ready for the next tap at once.
        pick.StopAllRoutines();
        pick.isHitting = false;
        pick.isHittingUpdate = false;
    }
    if (target.currentLives == target.lives) state.SkipWithError("the taps struck nothing");
}
BENCHMARK(TapToHit)->Unit(benchmark::kMicrosecond);

void FullDigNight5(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<App> app = AtTheFace(state, 5);
        if (!app) return;
        auto* face = dynamic_cast<BlockController*>(Game::Instance()->blockController.Get());
        state.ResumeTiming();
        int taps = 0;
        while (!Game::Instance()->bombController->isSet && taps < 400) {
            for (int slot = 0; slot < 6; ++slot) {
                if (!face->activeBlockStates[static_cast<size_t>(slot)]) continue;
                Run(*app, "tapobject Block" + std::to_string(slot) + "\nwait 1\n");
                ++taps;
            }
            Run(*app, "wait 1.5\n");  // the walk to the next layer
        }
        state.PauseTiming();
        if (!Game::Instance()->bombController->isSet) state.SkipWithError("no bomb set");
        state.counters["taps"] = taps;
        state.counters["game_seconds"] = app->GetEngine().time.GameTime();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FullDigNight5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gk

BENCHMARK_MAIN();
