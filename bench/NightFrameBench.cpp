// The night as a player runs it: the whole app (every system, the night's own objects) started
// with --night 1.
//  - NightLogicHeadless: one frame of a started night without a GPU, i.e. every component of the
//    night scene but rendering.
//  - NightFrame/<room>: one frame at 1280x720 on a real window (under Xvfb: Mesa's llvmpipe), the
//    camera resting on that room's view; median, 95th and 99th percentile over 300 frames and
//    the share over 34 ms, without the 30 fps limiter, with the renderer's draw calls and state
//    changes.
//  - NightFrame/dig-breaking: the dig room on the last night while block after block is struck
//    and breaks (every block on one life), so that pieces and dust are always flying.
//  - NightBuildWindow: the night scene built and its first frame drawn (meshes and textures
//    uploaded) on a real window, as every night after a run's first (its sounds and textures are
//    made once per run); NightBuildWindowFirstOfRun: the same with them made as well.
//  - KillScareFrame/<monster>: a kill scare at 1280x720 on a real window, made by the director's
//    own template where the player looks (the Burrower: blast, flare, debris, dust and fog; the
//    Lunger: fog and a shaken camera), every frame timed from its making to the game-over screen,
//    over five nights; median, 95th and 99th percentile and the share of frames over 34 ms.
// --two-cores runs them as a weak phone: pinned with the rasteriser to two cores;
// --render-scale=S fixes the 3D view's scale as the game's flag does (otherwise the frame time
// chooses it, as in a player's window). scripts/bench starts its own Xvfb when no display is set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/FrameTimes.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/content/NightAssets.h"
#include "game/machinery/BlockController.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/threats/Monster.h"
#include "game/threats/MonsterController.h"

namespace gk {
namespace {

std::optional<float> fixedRenderScale;

std::filesystem::path BenchFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("gloamkeep-night-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::unique_ptr<Platform> Window(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    SdlOptions options;
    options.size = {1280, 720};
    options.title = "Gloamkeep night bench";
    options.dataFolder = BenchFolder();
    options.pauseOnFocusLoss = false;
    auto opened = SdlPlatform::Open(options);
    if (auto* error = std::get_if<std::string>(&opened)) {
        state.SkipWithError(("no window: " + *error).c_str());
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<SdlPlatform>>(opened));
}

// The app in the night, past its intro, the camera at rest in the hub; null when it did not get
// there (the benchmark is marked as failed).
std::unique_ptr<App> StartedNight(benchmark::State& state, std::unique_ptr<Platform> platform,
                                  int night = 1) {
    if (!platform) return nullptr;
    Options options;
    options.night = night;
    options.seed = 1;
    options.renderScale = fixedRenderScale;
    auto app = std::make_unique<App>(options, std::move(platform));
    if (app->Start()) {
        state.SkipWithError("the app did not start");
        return nullptr;
    }
    for (int frame = 0; frame < 300 && !(Game::Instance() && Game::Instance()->isGame); ++frame) {
        app->GetEngine().RunFrame(1.0 / 30.0);
    }
    if (!Game::Instance() || !Game::Instance()->isGame) {
        state.SkipWithError("the night did not start");
        return nullptr;
    }
    return app;
}

// Runs frames until the camera rests (at most 10 s of night).
void Settle(App& app) {
    for (int frame = 0; frame < 300; ++frame) {
        app.GetEngine().RunFrame(1.0 / 30.0);
        const Game* game = Game::Instance();
        if (game && game->cameraTransitions && !game->cameraTransitions->IsInTransition() &&
            frame > 15)
            return;
    }
}

void NightLogicHeadless(benchmark::State& state) {
    HeadlessOptions headless;
    headless.dataFolder = BenchFolder();
    std::unique_ptr<App> app = StartedNight(state, std::make_unique<HeadlessPlatform>(headless));
    if (!app) return;
    Settle(*app);
    for (auto _ : state) app->GetEngine().RunFrame();
}
BENCHMARK(NightLogicHeadless)->Unit(benchmark::kMicrosecond);

// Each room's view as the night's own controls reach it (the hub is where the night opens).
struct Room {
    const char* name;
    void (*go)(Game&);
};
const Room kRooms[] = {
    {"hub", [](Game&) {}},
    {"tunnel1", [](Game& game) { game.OnClickButtonTunnel1(); }},
    {"tunnel2", [](Game& game) { game.OnClickButtonTunnel2(); }},
    {"tunnel3", [](Game& game) { game.OnClickButtonTunnel3(); }},
    {"tunnel4", [](Game& game) { game.OnClickButtonTunnel4(); }},
    {"vent", [](Game& game) { game.OnClickButtonVentRoom(); }},
    {"dig", [](Game& game) { game.OnClickButtonDigRoom(); }},
};

void NightFrame(benchmark::State& state, const Room& room) {
    std::unique_ptr<App> app = StartedNight(state, Window(state));
    if (!app) return;
    Settle(*app);  // in the hub, where the intro leaves the camera
    room.go(*Game::Instance());
    Settle(*app);
    // The game's settings ask for 30 fps: measure the frame, not the limiter's sleep.
    app->GetEngine().time.SetTargetFrameRate(0);
    TimeFrames(state, app->GetEngine(), app->GetRenderer(), std::string("night-") + room.name);
}

// The dig room with pieces flying: whenever the pick is ready it strikes the next block of the
// layer that may be struck, and every block breaks at its first strike.
void NightFrameDigBreaking(benchmark::State& state) {
    std::unique_ptr<App> app = StartedNight(state, Window(state), 5);
    if (!app) return;
    Settle(*app);
    Game& game = *Game::Instance();
    game.OnClickButtonDigRoom();
    Settle(*app);
    auto* face = dynamic_cast<BlockController*>(game.blockController.Get());
    if (!face || !game.pickAxe) {
        state.SkipWithError("no rock face");
        return;
    }
    app->GetEngine().time.SetTargetFrameRate(0);
    int next = 0;
    TimeFrames(state, app->GetEngine(), app->GetRenderer(), "night-dig-breaking", [&] {
        if (!game.pickAxe->IsReadyToHit()) return;
        for (int tries = 0; tries < 6; ++tries, next = (next + 1) % 6) {
            Block* block = face->activeBlocks[static_cast<size_t>(next)].Get();
            if (!block || block->isBroken || !face->IsBlockActive(*block)) continue;
            block->SetLives(1);
            game.pickAxe->HitBlock(*block);
            next = (next + 1) % 6;
            return;
        }
    });
}
BENCHMARK(NightFrameDigBreaking)
    ->Name("NightFrame/dig-breaking")
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the app's start to the night's first frame on the screen: the run's objects, the night
// scene, the uploads of the first draw; with fromNothing also its sounds and textures, as the
// first night of a run makes them.
// The app started on a new window, ready for its first frame; null (the benchmark failed) when
// it could not.
std::unique_ptr<App> StartingNight(benchmark::State& state) {
    std::unique_ptr<Platform> platform = Window(state);
    if (!platform) return nullptr;
    Options options;
    options.night = 1;
    options.seed = 1;
    return std::make_unique<App>(options, std::move(platform));
}

// Starts the app and draws the night's first frame; false when the app did not start.
bool FirstNightFrame(App& app) {
    if (app.Start()) return false;
    app.GetEngine().RunFrame(1.0 / 30.0);  // the run's objects; the night loads at its end
    // They asked for 30 fps: the frame is measured, not the limiter's sleep after it.
    app.GetEngine().time.SetTargetFrameRate(0);
    app.GetEngine().RunFrame(1.0 / 30.0);  // the night's first frame, drawn
    return true;
}

void NightBuild(benchmark::State& state, bool fromNothing) {
    if (!fromNothing) {
        std::unique_ptr<App> first = StartingNight(state);
        if (!first || !FirstNightFrame(*first)) return state.SkipWithError("no night");
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (fromNothing) content::NightAssets::Clear();
        std::unique_ptr<App> app = StartingNight(state);
        if (!app) return;
        state.ResumeTiming();
        if (!FirstNightFrame(*app)) return state.SkipWithError("the app did not start");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
void NightBuildWindow(benchmark::State& state) {
    NightBuild(state, false);
}
BENCHMARK(NightBuildWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
void NightBuildWindowFirstOfRun(benchmark::State& state) {
    NightBuild(state, true);
}
BENCHMARK(NightBuildWindowFirstOfRun)->Unit(benchmark::kMillisecond)->Iterations(5);

struct KillScare {
    const char* name;
    size_t index;  // in the director's kill templates
    const char* room;
};
const KillScare kKillScares[] = {{"Burrower", 1, "dig"}, {"Lunger", 0, "tunnel2"}};

void KillScareFrame(benchmark::State& state, const KillScare& scare) {
    const Room* room = nullptr;
    for (const Room& each : kRooms) {
        if (std::string(each.name) == scare.room) room = &each;
    }
    std::vector<double> frames;
    double cpuMs = 0.0;  // the process's, over all its threads (llvmpipe's too)
    for (auto _ : state) {
        double seconds = 0.0;
        for (int night = 0; night < 5; ++night) {
            std::unique_ptr<App> app = StartedNight(state, Window(state));
            if (!app) return;
            Settle(*app);
            room->go(*Game::Instance());
            Settle(*app);
            app->GetEngine().time.SetTargetFrameRate(0);
            auto* director =
                dynamic_cast<MonsterController*>(Game::Instance()->GetMonsterController());
            if (!director) {
                state.SkipWithError("no monster director in the night");
                return;
            }
            // As the director does when its roll comes up: it stops, and the monster is made.
            director->SetActive(false);
            Engine& engine = app->GetEngine();
            Handle<Monster> monster;
            for (int frame = 0; frame < 300 && (frame == 0 || (monster && monster->IsScaring()));
                 ++frame) {
                const auto start = std::chrono::steady_clock::now();
                const std::clock_t cpuStart = std::clock();
                if (frame == 0) {
                    SceneObject& made = engine.Instantiate(director->killTemplates[scare.index]);
                    monster = made.GetComponent<Monster>();
                }
                engine.RunFrame(1.0 / 30.0);
                const double ms = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                frames.push_back(ms);
                seconds += ms / 1000.0;
                cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            }
            if (night == 4 && std::getenv("GLOAMKEEP_BENCH_SHOTS")) {
                WritePng(std::string(std::getenv("GLOAMKEEP_BENCH_SHOTS")) + "/kill-" + scare.name +
                             ".png",
                         engine.GetPlatform().CaptureScreen());
            }
        }
        state.SetIterationTime(seconds / static_cast<double>(std::max<size_t>(1, frames.size())));
    }
    CountFrames(state, frames);
    state.counters["cpu_ms_per_frame"] =
        cpuMs / static_cast<double>(std::max<size_t>(1, frames.size()));
}

}  // namespace
}  // namespace gk

int main(int argc, char** argv) {
    gk::UseTwoCores(argc, argv);
    if (auto scale = gk::TakeFlag(argc, argv, "--render-scale=")) {
        gk::fixedRenderScale = std::clamp(std::stof(*scale), 0.5f, 1.0f);
    }
    for (const gk::Room& room : gk::kRooms) {
        benchmark::RegisterBenchmark((std::string("NightFrame/") + room.name).c_str(),
                                     gk::NightFrame, room)
            ->Iterations(300)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const gk::KillScare& scare : gk::kKillScares) {
        benchmark::RegisterBenchmark((std::string("KillScareFrame/") + scare.name).c_str(),
                                     gk::KillScareFrame, scare)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
