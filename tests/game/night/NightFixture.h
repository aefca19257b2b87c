/*
 * Gives each test a headless engine and a night controller whose references are wired by hand. The
 * order matters: MakeEngine clears the static links and registers the new engine, then BuildNight
 * creates the preferences and, inside one build, the controller, fans and torches, with the test's
 * own wiring last. From there a test advances time with Frames and Seconds, and reads or pokes the
 * controller through raw pointers into objects the engine owns.
 */
#pragma once
// A headless engine with a night controller wired to four torches, the fans and the progress
// object (no store: it reads as a first start): only what a behaviour needs.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Light.h"
#include "game/machinery/FanMachine.h"
#include "game/machinery/Wind.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/shell/AdsController.h"
#include "game/shell/GamePreferences.h"
#include "game/threats/LightFlicker.h"
#include "game/threats/Torch.h"

namespace gk::test {

// The first night's values the tests reason with: round numbers, a fixed start drain.
inline NightSettings TestNight() {
    NightSettings night;
    night.fuelAmount = 100;
    night.fuelAddIncrement = 15;  // 0.5 a frame at 30 frames a second
    night.fuelExtraTreshold = 70;
    night.fuelExtraConsumptionMax = 1;
    night.torchStartFuel = 50;
    night.torchStartFuel1 = 10;
    night.torchStartFuel2 = 20;
    night.torchStartFuel3 = 30;
    night.torchStartFuel4 = 40;
    for (float* capacity : {&night.torch1Capacity, &night.torch2Capacity, &night.torch3Capacity,
                            &night.torch4Capacity})
        *capacity = 100;
    night.oxygenStartValue = 80;
    night.oxygenCapacity = 100;
    night.oxygenBaseUsage = 0.5f;
    night.oxygenGeneratedMin = 1;
    night.oxygenGeneratedMax = 3.5f;
    night.oxygenYellowWarningTreshold = 50;
    night.oxygenRedWarningTreshold = 25;
    night.powerCapacity = 100;
    night.powerStartDrainMin = 50;
    night.powerStartDrainMax = 50;
    night.powerRecharge = 2;
    night.powerDrain = 1.25f;
    night.powerDrainIncrement = 0.05f;
    night.powerFanDrain = 0.4f;
    night.powerFanStartRatio = 0.35f;
    night.powerFanRatio = 0.6f;
    night.powerFanMax = 2;
    return night;
}

class NightTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    std::unique_ptr<Engine> engine;
    // Borrowed: the engine owns the platform once MakeEngine has moved it in, so this pointer is
    // valid only as long as that engine.
    HeadlessPlatform* platform = nullptr;
    PlayerPreferences* prefs = nullptr;
    FanMachine* fans = nullptr;
    std::array<Torch*, 4> torches{};
    Game* game = nullptr;
    // BuildNight copies this into the preferences, so a test that wants other values must change
    // it before building.
    NightSettings night = TestNight();

    void SetUp() override { MakeEngine({1280, 720}, DeviceType::Phone); }
    void TearDown() override {
        engine.reset();
        // The static links are cleared after the engine has gone, so none of them carries a
        // pointer to destroyed objects into the next test.
        Forget();
    }
    static void Forget() {
        PlayerPreferences::Forget();
        Game::Forget();
        AdsController::Forget();
        SingletonSearch::SetEngine(nullptr);
    }

    // May be called again within a test to start over. The old engine is destroyed first, which
    // leaves prefs, game, fans and torches dangling until BuildNight fills them again.
    void MakeEngine(glm::ivec2 screen, DeviceType device) {
        engine.reset();
        Forget();
        HeadlessOptions options;
        options.screenSize = screen;
        options.device = device;
        auto owned = std::make_unique<HeadlessPlatform>(options);
        // Taken before the move below, because owned is null afterwards.
        platform = owned.get();
        engine = std::make_unique<Engine>(std::move(owned));
        SingletonSearch::SetEngine(engine.get());
    }

    // Whether a torch's light burns.
    [[nodiscard]] static bool Lit(const Torch& torch) {
        return torch.myLight && torch.myLight->isEnabled;
    }

    // Builds the night controller; configure runs before its creation step.
    template <class Configure>
    Game& BuildNight(Configure&& configure) {
        SceneObject& holder = engine->CreateObject("PlayerPreferences");
        holder.tag = PlayerPreferences::kTag;
        prefs = &holder.AddComponent<PlayerPreferences>();
        // Every record gets the same values, so the result doesn't depend on which night is
        // current. This happens before the build opens, so the controller's creation step finds
        // them in place.
        for (auto& record : prefs->NightsSettings) record = night;
        // Creation steps wait until EndBuild, which is what lets the controller be added first and
        // still see the references assigned further down and by configure.
        engine->BeginBuild();
        SceneObject& controller = engine->CreateObject("Game");
        game = &controller.AddComponent<Game>();
        fans = &engine->CreateObject("Fans").AddComponent<FanMachine>();
        game->fanMachine = fans;
        // Ids run from 1 and the array from 0, so Torch3 is torches[2]. Tests that index torches
        // need that shift.
        for (int id = 1; id <= 4; ++id) {
            SceneObject& object = engine->CreateObject("Torch" + std::to_string(id));
            Torch& torch = object.AddComponent<Torch>();
            SceneObject& light = engine->CreateObject("TorchLight", &object.GetTransform());
            light.AddComponent<Light>();
            torch.myLight = &light.AddComponent<LightFlicker>();
            torches[static_cast<size_t>(id - 1)] = &torch;
        }
        game->torch1 = torches[0];
        game->torch2 = torches[1];
        game->torch3 = torches[2];
        game->torch4 = torches[3];
        configure(*game);
        engine->EndBuild();
        return *game;
    }
    Game& BuildNight() {
        return BuildNight([](Game&) {});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Half a frame is added before the cast so that the count rounds to the nearest frame: 0.7 s
    // gives 21 frames and 0.25 s gives 8.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }

    CanvasGroup& Group(const std::string& name) {
        return engine->CreateObject(name).AddComponent<CanvasGroup>();
    }
};

}  // namespace gk::test
