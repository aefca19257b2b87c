// How long a player waits at the start, the whole app as it runs, each run in a fresh process
// (forked) so that nothing made by an earlier run is at hand:
//  - MenuStart/<headless|window>: from the app's start to the menu's first interactive frame
//    (its main screen faded in and taking touches) on a second start of the game (the consent
//    given), less the loader's fixed wait of 0.2 + 2.5 s in a window (headless runs pass that
//    wait in game time, in no time at all). The menu's sounds and pictures are made while the
//    loader waits.
//  - NightStart/<headless|window>: from the app's start with --night 1 to the night's first
//    frame drawn.
// The goal: the menu within 20 % of the night. Windows are 1280x720 (under Xvfb: Mesa's llvmpipe);
// scripts/bench starts its own Xvfb when no display is set.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/App.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/night/Game.h"
#include "game/progress/PlayerPreferences.h"
#include "game/shell/Loader.h"
#include "game/shell/Menu.h"

namespace gk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLoaderWait = Loader::kFirstWait + Loader::kShowTime;

std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() /
           ("gloamkeep-start-bench-" + std::to_string(::getpid()));
}

std::unique_ptr<Platform> MakePlatform(bool window) {
    if (!window) {
        HeadlessOptions headless;
        headless.dataFolder = Folder();
        return std::make_unique<HeadlessPlatform>(headless);
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    SdlOptions options;
    options.size = {1280, 720};
    options.dataFolder = Folder();
    options.pauseOnFocusLoss = false;
    auto opened = SdlPlatform::Open(options);
    if (std::holds_alternative<std::string>(opened)) return nullptr;
    return std::move(std::get<std::unique_ptr<SdlPlatform>>(opened));
}

// The seconds measure() reports, measured in a child process; negative when it failed.
double InFreshProcess(const std::function<double()>& measure) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1.0;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const double seconds = measure();
        (void)!write(pipeEnds[1], &seconds, sizeof seconds);
        _exit(0);
    }
    close(pipeEnds[1]);
    double seconds = -1.0;
    if (read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1.0;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

double MenuStart(bool window) {
    std::filesystem::remove_all(Folder());
    {
        // The consent was given on an earlier start.
        Options options;
        App first(options, MakePlatform(false));
        if (first.Start()) return -1.0;
        PlayerPreferences::Instance()->SetIsFirstStart(false);
        PlayerPreferences::Instance()->SavePrefs();
    }
    const Clock::time_point start = Clock::now();
    std::unique_ptr<Platform> platform = MakePlatform(window);
    if (!platform) return -1.0;
    Options options;
    options.seed = 1;
    App app(options, std::move(platform));
    if (app.Start()) return -1.0;
    for (int frame = 0; frame < 3000; ++frame) {
        app.GetEngine().RunFrame();
        const Menu* menu = app.GetEngine().scene.FindObjectOfType<Menu>();
        if (menu && menu->menuGUI && menu->menuGUI->interactable &&
            menu->menuGUI->GetGameObject().ActiveInHierarchy()) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            return window ? seconds - kLoaderWait : seconds;
        }
    }
    return -1.0;
}

double NightStart(bool window) {
    std::filesystem::remove_all(Folder());
    const Clock::time_point start = Clock::now();
    std::unique_ptr<Platform> platform = MakePlatform(window);
    if (!platform) return -1.0;
    Options options;
    options.night = 1;
    options.seed = 1;
    App app(options, std::move(platform));
    if (app.Start()) return -1.0;
    for (int frame = 0; frame < 300; ++frame) {
        const bool night = Game::Instance() != nullptr;
        app.GetEngine().RunFrame();
        if (night) return std::chrono::duration<double>(Clock::now() - start).count();
    }
    return -1.0;
}

void Measure(benchmark::State& state, double (*measure)(bool), bool window) {
    for (auto _ : state) {
        const double seconds = InFreshProcess([&] { return measure(window); });
        if (seconds < 0.0) {
            state.SkipWithError(window ? "no window, or the scene never came"
                                       : "the scene never came");
            return;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(Folder());
}

BENCHMARK_CAPTURE(Measure, MenuStart / headless, MenuStart, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, NightStart / headless, NightStart, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, MenuStart / window, MenuStart, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, NightStart / window, NightStart, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gk

BENCHMARK_MAIN();
