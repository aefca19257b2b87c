// Every scare of the night on a real screen, in the scene the game builds: its worst frame is not
// blank and differs from the last frame before the scare in at least a tenth of its pixels. And
// with reduced flashes on, a kill scare's blast and the flash scares make fewer than three flashes
// in any second, counted from the frames as drawn (a flash: a pair of opposite changes of at least
// 10 % in mean relative luminance, the darker state below 0.8); with it off the blast does stutter.
// The cave-in's blink and after-images keep within the bound even over a white screen, where its
// fluttering eyes without the setting would not.
//
// GLOAMKEEP_KEEP_SCARES=DIR keeps each scare's worst frame as DIR/NAME.png and, with an OpenAL
// device (ALSOFT_CONF pointing at the wave writer), plays the scare in real time so that it can
// be heard; GLOAMKEEP_SCARE_STRIP=N keeps every Nth frame of it as well (DIR/NAME-FFF.png), to
// follow its timeline.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "game/threats/ExplosionLight.h"
#include "game/threats/GruskScareMaim.h"
#include "game/threats/MeterHeartbeat.h"
#include "game/threats/MonsterController.h"
#include "tests/screen/NightScreenFixture.h"

namespace gk::test {
namespace {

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
    {"Lunger", Kind::Kill, 0, Rooms::tunnel2, 3.4f, 2.5f},
    {"Burrower", Kind::Kill, 1, Rooms::dig, 4.0f, 3.5f},
    {"FlashGaunt", Kind::Kill, 2, Rooms::tunnels, 4.6f, 2.0f},
    {"FlashGrin", Kind::Kill, 3, Rooms::tunnel3, 4.2f, 1.3f},
    {"Watcher", Kind::Ambient, 0, Rooms::tunnel1, 7.5f, 3.6f},
    {"Reacher", Kind::Ambient, 1, Rooms::tunnel4, 6.6f, 4.4f},
    {"Hanger", Kind::Ambient, 2, Rooms::tunnels, 8.0f, 3.6f},
    {"CaveIn", Kind::Kill, 4, Rooms::tunnel2, 9.5f, 6.2f},
};

class ScaresScreenTest : public NightScreenTest {
protected:
    [[nodiscard]] const char* KeepVariable() const override { return "GLOAMKEEP_KEEP_SCARES"; }
    void Make(const ScareCase& scare) {
        MonsterController& director = parts->Only<MonsterController>();
        engine->Instantiate(scare.kind == Kind::Kill ? director.killTemplates[scare.index]
                                                     : director.scareTemplates[scare.index]);
    }
};

class EachScare : public ScaresScreenTest, public ::testing::WithParamInterface<ScareCase> {};

// The scare's worst frame (at its designed worst moment) against the last frame before it came.
TEST_P(EachScare, ItsWorstFrameIsNotBlankAndChangesATenthOfTheScreen) {
    const ScareCase& scare = GetParam();
    Build(scare.room);
    const Image before = Step();
    Make(scare);
    const int worstFrame = static_cast<int>(std::lround(scare.worstAt * 30.0f));
    const char* strip = keep ? std::getenv("GLOAMKEEP_SCARE_STRIP") : nullptr;
    const int every = strip ? std::max(1, std::atoi(strip)) : 0;
    const auto shot = [&](int frame, const Image& image) {
        if (!every || frame % every != 0) return;
        char name[24];
        std::snprintf(name, sizeof name, "-%03d.png", frame);
        WritePng(std::string(keep) + "/" + scare.name + name, image);
    };
    Image worst;
    for (int frame = 0; frame <= worstFrame; ++frame) shot(frame, worst = Step());
    if (keep) WritePng(std::string(keep) + "/" + scare.name + ".png", worst);
    EXPECT_FALSE(IsBlank(worst));
    EXPECT_GE(ChangedShare(before, worst), 0.1f);
    // To be heard (and followed) to its end.
    if (keep) {
        const int end = worstFrame + static_cast<int>((scare.seconds - scare.worstAt) * 30.0f) + 60;
        for (int frame = worstFrame + 1; frame <= end; ++frame) shot(frame, Step());
    }
}

// The night's own sounds round the scares, to be heard (with GLOAMKEEP_KEEP_SCARES and the wave
// writer; skipped otherwise): in the hub, the director plays each of its ambient clips in turn,
// then the heartbeat follows the meter up from silence to the top.
TEST_F(ScaresScreenTest, AmbientSoundsAndTheHeartbeatPlayInTheHub) {
    if (!audio) GTEST_SKIP() << "records only with GLOAMKEEP_KEEP_SCARES";
    Build(Rooms::tunnels);
    MonsterController& director = parts->Only<MonsterController>();
    // Nothing else comes: no scare of its own, no kill however high the meter.
    director.ambientScareDelay = 1e9f;
    director.monsterMeterScareChance = 0.0f;
    director.ambientDelayMin = director.ambientDelayMax = 1e9f;
    const auto clips = director.ambientClips;
    for (const auto& clip : clips) {
        director.ambientClips = {clip};
        director.ambientTimer = 0.0f;
        Frames(10);
        ASSERT_TRUE(director.myAudio->IsPlaying());
        EXPECT_EQ(director.myAudio->clip, clip);
        for (int frame = 0; frame < 600 && director.myAudio->IsPlaying(); ++frame) Step();
        Frames(30);
    }
    MeterHeartbeat& heart = parts->Only<MeterHeartbeat>();
    for (float meter : {30.0f, 55.0f, 75.0f, 90.0f, 100.0f}) {
        director.monsterMeter = meter;
        Frames(150);
        EXPECT_EQ(heart.myAudio->IsPlaying(), meter > heart.meterFrom) << meter;
    }
}

INSTANTIATE_TEST_SUITE_P(Scares, EachScare, ::testing::ValuesIn(kScares),
                         [](const auto& info) { return std::string(info.param.name); });

class FlashCount : public ScaresScreenTest, public ::testing::WithParamInterface<ScareCase> {};

TEST_P(FlashCount, WithReducedFlashesFewerThanThreeInAnySecond) {
    const ScareCase& scare = GetParam();
    PlayerPreferences::SetReducedFlashesForRun(true);
    Build(scare.room);
    std::vector<float> luminance{MeanLuminance(Step())};
    Make(scare);
    for (int frame = 0; frame < static_cast<int>(scare.seconds * 30.0f); ++frame)
        luminance.push_back(MeanLuminance(Step()));
    EXPECT_LT(MostFlashesInASecond(luminance, 1.0f / 30.0f), 3);
}

INSTANTIATE_TEST_SUITE_P(Scares, FlashCount,
                         ::testing::Values(kScares[1], kScares[2], kScares[3], kScares[7]),
                         [](const auto& info) { return std::string(info.param.name) + "Reduced"; });

class BlastLight : public ScaresScreenTest, public ::testing::WithParamInterface<bool> {};

// The blast's light on its own over the dark hub: without the setting it stutters as the rock
// gives, with it on it rises once and dies back. (In the Burrower's scare the bomb's own fireball
// washes the dig room out behind it, and the stutter no longer reaches a flash's depth there.)
TEST_P(BlastLight, StuttersUnlessFlashesAreReduced) {
    const bool reduced = GetParam();
    PlayerPreferences::SetReducedFlashesForRun(reduced);
    Build(Rooms::tunnels);
    std::vector<float> luminance{MeanLuminance(Step())};
    parts->Only<ExplosionLight>().SetActive(true);
    for (int frame = 0; frame < 75; ++frame) luminance.push_back(MeanLuminance(Step()));
    const int flashes = MostFlashesInASecond(luminance, 1.0f / 30.0f);
    if (reduced) {
        EXPECT_LT(flashes, 3);
    } else {
        EXPECT_GE(flashes, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Scares, BlastLight, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

// The cave-in's fader and after-images, frame by frame, as if they lay over a white screen (the
// worst the mine could show under them): the fader darkens it by its alpha, each after-image by
// its own, as a copy of a black screen would.
class CaveInOverWhite : public ScaresScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CaveInOverWhite, TheBlinkKeepsTheBoundOnlyWithReducedFlashes) {
    const bool reduced = GetParam();
    PlayerPreferences::SetReducedFlashesForRun(reduced);
    Build(Rooms::tunnel2);
    Make(kScares[7]);
    const GruskScareMaim& scare = parts->Only<GruskScareMaim>();
    std::vector<float> overWhite;
    for (int frame = 0; frame < static_cast<int>(kScares[7].seconds * 30.0f); ++frame) {
        Step();
        float light = 1.0f;
        if (scare.fader->IsEnabled()) light *= 1.0f - scare.fader->color.a;
        for (const Handle<RawImage>& layer : scare.blurImage) light *= 1.0f - layer->color.a;
        overWhite.push_back(light);
    }
    const int flashes = MostFlashesInASecond(overWhite, 1.0f / 30.0f);
    if (reduced) {
        EXPECT_LT(flashes, 3);
    } else {
        EXPECT_GE(flashes, 3) << "without the setting the eyes flutter";
    }
}

INSTANTIATE_TEST_SUITE_P(Scares, CaveInOverWhite, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

}  // namespace
}  // namespace gk::test
