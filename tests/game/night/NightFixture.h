#pragma once
// A headless engine with a night controller wired to small stand-ins for the torches, the fans,
// the progress object and the reward gate: only what a behaviour needs.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"

namespace gk::test {

class FakeTorch : public TorchLink {
public:
    explicit FakeTorch(int id) : id(id) {}
    void AddFuel(float value) override {
        fuel += value;
        received += value;
    }
    [[nodiscard]] float GetFuel() const override { return fuel; }
    [[nodiscard]] bool IsWinded() const override { return winded; }
    [[nodiscard]] int MyID() const override { return id; }
    [[nodiscard]] bool IsLit() const override { return lit; }
    void TurnOn() override { lit = true; }
    void TurnOff(bool) override { lit = false; }
    void SetActive(bool state) override { barShown = state; }
    [[nodiscard]] Transform* UiPivot() const override { return nullptr; }

    int id;
    bool lit = true;
    bool winded = false;
    bool barShown = false;
    float received = 0.0f;
};

class FakeFans : public FanMachineLink {
public:
    void UpdateFans(float speed) override { calls.push_back(speed); }
    void Overcharged() override { ++overcharged; }
    std::vector<float> calls;
    int overcharged = 0;
};

class FakePrefs : public PlayerPreferencesLink {
public:
    void IncreaseOxygenAtZero() override { ++atZero; }
    void IncreaseOxygenAtMax() override { ++atMax; }
    void IncreaseFireman(float amount) override { fireman += amount; }
    int atZero = 0, atMax = 0;
    float fireman = 0.0f;
};

// Grants the reward at once: the ended hook, then the watched hook, within the call.
class FakeAds : public AdsControllerLink {
public:
    void ShowRewardedAd(bool, std::function<void()>) override {
        ++shown;
        if (OnVideoEnded) OnVideoEnded();
        if (OnVideoWatched) OnVideoWatched();
    }
    int shown = 0;
};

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
    for (float* capacity : {&night.torch1Capacity, &night.torch2Capacity, &night.torch3Capacity, &night.torch4Capacity})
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
    HeadlessPlatform* platform = nullptr;
    FakePrefs* prefs = nullptr;
    FakeFans* fans = nullptr;
    std::array<FakeTorch*, 4> torches{};
    Game* game = nullptr;
    NightSettings night = TestNight();

    void SetUp() override { MakeEngine({1280, 720}, DeviceType::Phone); }

    void MakeEngine(glm::ivec2 screen, DeviceType device) {
        HeadlessOptions options;
        options.screenSize = screen;
        options.device = device;
        auto owned = std::make_unique<HeadlessPlatform>(options);
        platform = owned.get();
        engine = std::make_unique<Engine>(std::move(owned));
    }

    // Builds the night controller; configure runs before its creation step.
    template <class Configure>
    Game& BuildNight(Configure&& configure) {
        engine->BeginBuild();
        prefs = &engine->CreateObject("PlayerPreferences").AddComponent<FakePrefs>();
        prefs->GetGameObject().tag = "PlayerPreferences";
        for (auto& record : prefs->NightsSettings) record = night;
        SceneObject& controller = engine->CreateObject("Game");
        fans = &controller.AddComponent<FakeFans>();
        game = &controller.AddComponent<Game>();
        game->playerPrefs = prefs;
        game->fanMachine = fans;
        for (int id = 1; id <= 4; ++id) {
            torches[static_cast<size_t>(id - 1)] = &engine->CreateObject("Torch" + std::to_string(id)).AddComponent<FakeTorch>(id);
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
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }

    CanvasGroup& Group(const std::string& name) {
        return engine->CreateObject(name).AddComponent<CanvasGroup>();
    }
};

}  // namespace gk::test
