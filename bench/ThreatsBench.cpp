// The night's threats on their own, headless, in the night scene the game builds:
//  - ThreatsFrameHeadless: one frame of the monster director with its meter near the top (ticked
//    every fifth frame, past its threshold, so that the kill-scare timer and roll run), the
//    heartbeat that follows it, and the eyes' spawner with five pairs out, fading, blinking (their
//    lids' animators sampled) and turned to the camera. Every other object of the night is switched
//    off, and the director's templates are taken away so that what it would start (a monster, a
//    flash) is not counted: its rolls still run. Goal: below 20 us per frame.
//  - EmptyFrameHeadless: the same frame with the threats switched off as well: what the engine's
//    loop costs by itself over the night's (inactive) objects, to be taken from the first.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "game/content/NightScene.h"
#include "game/content/Scenes.h"
#include "game/night/Game.h"
#include "game/threats/Eyes.h"
#include "game/threats/EyesController.h"
#include "game/threats/MeterHeartbeat.h"
#include "game/threats/MonsterController.h"

namespace gk {
namespace {

template <class T>
T* Find(Engine& engine) {
    for (const auto& object : engine.scene.Objects()) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

// The night begun, its director on and the meter near the top, five pairs of eyes out that keep
// showing; everything else switched off.
struct ThreatsOnly {
    Engine engine{std::make_unique<HeadlessPlatform>(HeadlessOptions{})};
    AnimatorSystem animators{engine};  // the eyes' lids
    MonsterController* director = nullptr;
    EyesController* eyes = nullptr;
    std::vector<SceneObject*> threats;

    explicit ThreatsOnly(benchmark::State& state) {
        CreateAppLifetimeObjects(engine);
        Game& game = content::BuildNightScene(engine);
        for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 30.0);
        game.StartGame();
        director = Find<MonsterController>(engine);
        eyes = Find<EyesController>(engine);
        if (!director || !eyes || !Find<MeterHeartbeat>(engine)) {
            state.SkipWithError("the night has no director, heartbeat or eyes");
            return;
        }
        director->killTemplates.clear();
        director->scareTemplates.clear();
        director->monsterMeter = 95.0f;
        // Torches burning low, so that each feeds the meter.
        for (int id = 1; id <= 4; ++id) {
            if (TorchLink* torch = game.TorchOf(id)) torch->fuel = 5.0f * static_cast<float>(id);
        }
        eyes->spawnTimeoutMin = eyes->spawnTimeoutMax = 0.05f;
        eyes->chanceToSpawn = 100.0f;
        for (int frame = 0; frame < 600 && eyes->activeCount < eyes->maxActiveEyes; ++frame)
            engine.RunFrame(1.0 / 30.0);
        if (eyes->activeCount != 5) {
            state.SkipWithError("five pairs of eyes did not come out");
            return;
        }
        for (const auto& object : engine.scene.Objects()) {
            if (Eyes* pair = object->GetComponent<Eyes>()) pair->showCount = 1 << 30;
        }
        // The eyes and the heartbeat turn to the camera and follow the meter; the director asks
        // the night (its rooms, torches and pause) through fields that need no update.
        for (const auto& object : engine.scene.Objects()) {
            if (object->GetTransform().GetParent()) continue;
            const bool threat = object->GetComponent<MonsterController>() ||
                                object->GetComponent<MeterHeartbeat>() ||
                                object->GetComponent<EyesController>() ||
                                object->GetComponent<Eyes>() || object->GetComponent<Camera>();
            if (threat) {
                threats.push_back(object.get());
            } else {
                object->SetActive(false);
            }
        }
        engine.RunFrame(1.0 / 30.0);
    }

    // One frame; the meter is held between 90 and 99, past the kill-scare threshold and below
    // the top, so that the torches' part of it is counted.
    void Frame() {
        engine.RunFrame(1.0 / 30.0);
        if (director->monsterMeter > 99.0f || director->monsterMeter < 90.0f)
            director->monsterMeter = 95.0f;
    }
};

void ThreatsFrameHeadless(benchmark::State& state) {
    ThreatsOnly night(state);
    if (!night.director) return;
    for (auto _ : state) night.Frame();
    state.counters["eyes"] = static_cast<double>(night.eyes->activeCount);
    state.counters["meter"] = night.director->monsterMeter;
}
BENCHMARK(ThreatsFrameHeadless)->Unit(benchmark::kMicrosecond);

void EmptyFrameHeadless(benchmark::State& state) {
    ThreatsOnly night(state);
    if (!night.director) return;
    for (SceneObject* object : night.threats) object->SetActive(false);
    for (auto _ : state) night.engine.RunFrame(1.0 / 30.0);
}
BENCHMARK(EmptyFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gk

BENCHMARK_MAIN();
