#pragma once
// The night the game builds, on a real window: the fixture that builds it, begins it and walks the
// player to a room, and what the tests read from its frames (brightness as the eye takes it, the
// share of the screen that changed, whether a frame is blank, and the flashes in a run of frames).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Scenes.h"
#include "game/threats/EyesController.h"
#include "tests/game/content/NightSceneParts.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {

// sRGB to linear light, and the relative luminance of a pixel.
inline float Linear(uint8_t c) {
    const float v = c / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
inline float MeanLuminance(const Image& image) {
    static const std::vector<float> table = [] {
        std::vector<float> t(256);
        for (int i = 0; i < 256; ++i) t[i] = Linear(static_cast<uint8_t>(i));
        return t;
    }();
    double sum = 0.0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        sum += 0.2126 * table[image.rgba[i]] + 0.7152 * table[image.rgba[i + 1]] +
               0.0722 * table[image.rgba[i + 2]];
    }
    return static_cast<float>(sum / (image.rgba.size() / 4));
}

// The share of pixels of which some channel differs by more than a few levels.
inline float ChangedShare(const Image& a, const Image& b) {
    size_t changed = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 6) {
                ++changed;
                break;
            }
        }
    }
    return static_cast<float>(changed) / static_cast<float>(a.rgba.size() / 4);
}

// Blank: (nearly) one colour all over, the spread of its brightness a few levels.
inline bool IsBlank(const Image& image) {
    std::vector<int> brightness;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 16)
        brightness.push_back(image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]);
    std::sort(brightness.begin(), brightness.end());
    return brightness[brightness.size() * 98 / 100] - brightness[brightness.size() * 2 / 100] < 24;
}

// Flashes in the luminance of frames shot every frameSeconds: the turning points of changes of at
// least 0.1 (smaller wobbles are not changes), each pair of opposite changes whose darker end is
// below 0.8 one flash; the most that start within any one second.
inline int MostFlashesInASecond(const std::vector<float>& luminance, float frameSeconds) {
    // The extremes between reversals of at least 0.1.
    std::vector<std::pair<size_t, float>> extremes{{0, luminance.front()}};
    float low = luminance.front(), high = luminance.front();
    size_t lowAt = 0, highAt = 0;
    int trend = 0;
    for (size_t i = 1; i < luminance.size(); ++i) {
        const float v = luminance[i];
        if (v > high) high = v, highAt = i;
        if (v < low) low = v, lowAt = i;
        if (trend >= 0 && high - v >= 0.1f) {
            if (trend == 0) extremes.back() = {lowAt, low};
            extremes.push_back({highAt, high});
            trend = -1;
            low = v, lowAt = i;
        } else if (trend <= 0 && v - low >= 0.1f) {
            if (trend == 0) extremes.back() = {highAt, high};
            extremes.push_back({lowAt, low});
            trend = 1;
            high = v, highAt = i;
        }
    }
    if (trend > 0) extremes.push_back({highAt, high});
    if (trend < 0) extremes.push_back({lowAt, low});
    // Changes between successive extremes; a flash is two of them, one each way.
    std::vector<size_t> flashes;
    for (size_t i = 2; i < extremes.size(); ++i) {
        const float a = extremes[i - 2].second, b = extremes[i - 1].second, c = extremes[i].second;
        const bool opposite = (b - a) * (c - b) < 0.0f;
        const float darker = std::min({a, b, c});
        if (opposite && std::abs(b - a) >= 0.1f && std::abs(c - b) >= 0.1f && darker < 0.8f) {
            flashes.push_back(extremes[i - 2].first);
            ++i;  // each change belongs to one flash
        }
    }
    int most = 0;
    const size_t window = static_cast<size_t>(std::lround(1.0f / frameSeconds));
    for (size_t i = 0; i < flashes.size(); ++i) {
        int count = 0;
        for (size_t j = i; j < flashes.size() && flashes[j] < flashes[i] + window; ++j) ++count;
        most = std::max(most, count);
    }
    return most;
}

class NightScreenTest : public ScreenTest {
protected:
    // The environment variable naming a folder to keep the frames in; with it the window is
    // 1280x720 and the sound plays (and can be recorded) in real time.
    [[nodiscard]] virtual const char* KeepVariable() const = 0;

    void SetUp() override {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        keep = std::getenv(KeepVariable());
        platform->SetWindowSize(keep ? glm::ivec2{1280, 720} : glm::ivec2{480, 270});
        ui = std::make_unique<UiSystem>(*engine);
        physics = std::make_unique<PhysicsWorld>(*engine);
        animators = std::make_unique<AnimatorSystem>(*engine);
        particleWorld = std::make_unique<ParticleWorld>(*engine);
        if (keep) audio = std::make_unique<AudioSystem>(*engine, MakeAudioBackend(false));
    }
    void TearDown() override {
        // As the app goes: the systems first, then the scene with the engine.
        audio.reset();
        particleWorld.reset();
        animators.reset();
        physics.reset();
        ui.reset();
        PlayerPreferences::SetReducedFlashesForRun(false);
        ScreenTest::TearDown();
    }

    // The night (index 0..4) built as the game builds it and begun, the player gone to the room
    // by its control, the camera at rest there.
    void Build(Rooms room, int night = 0) {
        CreateAppLifetimeObjects(*engine);
        if (PlayerPreferences* prefs = PlayerPreferences::Instance()) prefs->SetCurrentNight(night);
        parts = std::make_unique<NightSceneParts>(*engine, tuning);
        parts->Named("Intro").SetActive(false);
        parts->Named("IntroHands").SetActive(false);
        parts->Only<EyesController>().Deactivate();
        Frames(2);
        Game& game = parts->game;
        game.StartGame();
        Frames(60);
        if (IsTunnelRoom(room)) game.OnClickButtonTunnel1(), game.OnClickButtonTunnelsRoom();
        switch (room) {
            case Rooms::tunnel1:
                game.OnClickButtonTunnel1();
                break;
            case Rooms::tunnel2:
                game.OnClickButtonTunnel2();
                break;
            case Rooms::tunnel3:
                game.OnClickButtonTunnel3();
                break;
            case Rooms::tunnel4:
                game.OnClickButtonTunnel4();
                break;
            case Rooms::dig:
                game.OnClickButtonDigRoom();
                break;
            case Rooms::vent:
                game.OnClickButtonVentRoom();
                break;
            default:
                break;
        }
        Frames(120);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    Image Step() {
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrame(1.0 / 30.0);
        if (audio) std::this_thread::sleep_until(start + std::chrono::milliseconds(33));
        return platform->CaptureScreen();
    }
    content::NightSceneTuning tuning;
    std::unique_ptr<NightSceneParts> parts;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AnimatorSystem> animators;
    std::unique_ptr<ParticleWorld> particleWorld;
    std::unique_ptr<AudioSystem> audio;
    const char* keep = nullptr;
};

}  // namespace gk::test
