#include "app/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdio>

#include "app/ScriptRunner.h"

// The page's side (app/web/page.js): a frame has been drawn.
EM_JS(void, gloamkeep_frame_done, (), {
    if (Module["onFrame"]) Module["onFrame"]();
});

namespace gk {
namespace {

struct BrowserGame {
    std::unique_ptr<App> app;
    std::optional<Script> script;
    std::unique_ptr<ScriptRunner> runner;
    bool keepRunning = false;
    bool paused = false;
};

BrowserGame& Game() {
    static BrowserGame game;
    return game;
}

void End(int status) {
    BrowserGame& game = Game();
    emscripten_cancel_main_loop();
    // As a native run ends: a finished script quits the game; a failed one leaves it as it was.
    if (status == 0) game.app->GetEngine().Quit();
    game.runner.reset();
    game.app.reset();  // the stores flush and close here
    EndInBrowser(status);
}

void Frame() {
    BrowserGame& game = Game();
    if (game.runner) {
        if (game.runner->Step()) {
            gloamkeep_frame_done();
            return;
        }
        const int status = game.runner->Status();
        if (status != 0 || !game.keepRunning || game.app->GetEngine().IsQuitting()) {
            End(status);
            return;
        }
        game.runner.reset();
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 2);
    }
    if (game.app->GetEngine().IsQuitting()) {
        End(0);
        return;
    }
    game.app->GetEngine().RunFrame();
    gloamkeep_frame_done();
}

}  // namespace

// The page going out of sight and back (app/web/page.js): the pause and resume steps, at once,
// since a hidden page gets no animation frames.
extern "C" EMSCRIPTEN_KEEPALIVE void gloamkeep_page_shown(int shown) {
    BrowserGame& game = Game();
    if (!game.app || game.app->GetEngine().IsQuitting()) return;
    const bool pause = shown == 0;
    if (pause == game.paused) return;
    game.paused = pause;
    game.app->GetEngine().SendApplicationPause(pause);
}

bool PlayingInBrowser() {
    return Game().app != nullptr;
}

void EndInBrowser(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // Module.onExit hears the status.
    emscripten_force_exit(status);
}

void PlayInBrowser(std::unique_ptr<App> app, std::optional<Script> script, bool keepRunning) {
    BrowserGame& game = Game();
    game.app = std::move(app);
    game.script = std::move(script);
    game.keepRunning = keepRunning;
    if (game.script) game.runner = std::make_unique<ScriptRunner>(*game.app, *game.script);
    // A script steps on every animation frame; play keeps to the engine's 30 frames a second on
    // a 60 Hz screen.
    emscripten_set_main_loop(Frame, 0, false);
    emscripten_set_main_loop_timing(EM_TIMING_RAF, game.runner ? 1 : 2);
}

}  // namespace gk
