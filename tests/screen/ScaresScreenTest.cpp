// Every scare of the night on a real screen, in the scene the game builds: its worst frame is not
// blank and differs from the last frame before the scare in at least a tenth of its pixels. And
// with reduced flashes on, a kill scare's blast and the flash scares make fewer than three flashes
// in any second, counted from the frames as drawn (a flash: a pair of opposite changes of at least
// 10 % in mean relative luminance, the darker state below 0.8); with it off the blast does stutter.
//
// GLOAMKEEP_KEEP_SCARES=DIR keeps each scare's worst frame as DIR/NAME.png and, with an OpenAL
// device (ALSOFT_CONF pointing at the wave writer), plays the scare in real time so that it can
// be heard.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Scenes.h"
#include "game/threats/EyesController.h"
#include "game/threats/MonsterController.h"
#include "tests/game/content/NightSceneParts.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

// sRGB to linear light, and the relative luminance of a pixel.
float Linear(uint8_t c) {
    const float v = c / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
float MeanLuminance(const Image& image) {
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
float ChangedShare(const Image& a, const Image& b) {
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
bool IsBlank(const Image& image) {
    std::vector<int> brightness;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 16)
        brightness.push_back(image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]);
    std::sort(brightness.begin(), brightness.end());
    return brightness[brightness.size() * 98 / 100] - brightness[brightness.size() * 2 / 100] < 24;
}

// Flashes in the luminance of frames shot every frameSeconds: the turning points of changes of at
// least 0.1 (smaller wobbles are not changes), each pair of opposite changes whose darker end is
// below 0.8 one flash; the most that start within any one second.
int MostFlashesInASecond(const std::vector<float>& luminance, float frameSeconds) {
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

enum class Kind { Kill, Ambient };

struct ScareCase {
    const char* name;
    Kind kind;
    size_t index;  // in the director's kill or ambient templates
    Rooms room;    // where the camera rests
    float seconds;
    float worstAt;  // seconds from its making to its worst moment
};

const ScareCase kScares[] = {
    {"Lunger", Kind::Kill, 0, Rooms::tunnel2, 3.4f, 2.75f},
    {"Burrower", Kind::Kill, 1, Rooms::dig, 4.0f, 3.5f},
    {"FlashGaunt", Kind::Kill, 2, Rooms::tunnels, 4.6f, 2.0f},
    {"FlashGrin", Kind::Kill, 3, Rooms::tunnel3, 4.2f, 1.3f},
    {"Watcher", Kind::Ambient, 0, Rooms::tunnel1, 7.5f, 3.6f},
    {"Reacher", Kind::Ambient, 1, Rooms::tunnel4, 6.6f, 3.4f},
    {"Hanger", Kind::Ambient, 2, Rooms::tunnels, 8.0f, 3.6f},
};

class ScaresScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        keep = std::getenv("GLOAMKEEP_KEEP_SCARES");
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

    // The night built as the game builds it and begun, the player gone to the room by its
    // control, the camera at rest there.
    void Build(Rooms room) {
        CreateAppLifetimeObjects(*engine);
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
    void Make(const ScareCase& scare) {
        MonsterController& director = parts->Only<MonsterController>();
        engine->Instantiate(scare.kind == Kind::Kill ? director.killTemplates[scare.index]
                                                     : director.scareTemplates[scare.index]);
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

class EachScare : public ScaresScreenTest, public ::testing::WithParamInterface<ScareCase> {};

// The scare's worst frame (at its designed worst moment) against the last frame before it came.
TEST_P(EachScare, ItsWorstFrameIsNotBlankAndChangesATenthOfTheScreen) {
    const ScareCase& scare = GetParam();
    Build(scare.room);
    const Image before = Step();
    Make(scare);
    const int worstFrame = static_cast<int>(std::lround(scare.worstAt * 30.0f));
    Image worst;
    for (int frame = 0; frame <= worstFrame; ++frame) worst = Step();
    if (keep) WritePng(std::string(keep) + "/" + scare.name + ".png", worst);
    EXPECT_FALSE(IsBlank(worst));
    EXPECT_GE(ChangedShare(before, worst), 0.1f);
    // To be heard to its end.
    if (audio) Frames(static_cast<int>((scare.seconds - scare.worstAt) * 30.0f) + 60);
}

INSTANTIATE_TEST_SUITE_P(Scares, EachScare, ::testing::ValuesIn(kScares),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlashCase {
    ScareCase scare;
    bool reduced;
};

class FlashCount : public ScaresScreenTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(FlashCount, WithReducedFlashesFewerThanThreeInAnySecond) {
    const auto& [scare, reduced] = GetParam();
    PlayerPreferences::SetReducedFlashesForRun(reduced);
    Build(scare.room);
    std::vector<float> luminance{MeanLuminance(Step())};
    Make(scare);
    for (int frame = 0; frame < static_cast<int>(scare.seconds * 30.0f); ++frame)
        luminance.push_back(MeanLuminance(Step()));
    const int flashes = MostFlashesInASecond(luminance, 1.0f / 30.0f);
    if (reduced) {
        EXPECT_LT(flashes, 3);
    } else if (scare.name == std::string("Burrower")) {
        EXPECT_GE(flashes, 3) << "without the setting the blast's light stutters as the rock gives";
    }
}

INSTANTIATE_TEST_SUITE_P(Scares, FlashCount,
                         ::testing::Values(FlashCase{kScares[1], true}, FlashCase{kScares[2], true},
                                           FlashCase{kScares[3], true},
                                           FlashCase{kScares[1], false}),
                         [](const auto& info) {
                             return std::string(info.param.scare.name) +
                                    (info.param.reduced ? "Reduced" : "Full");
                         });

}  // namespace
}  // namespace gk::test
