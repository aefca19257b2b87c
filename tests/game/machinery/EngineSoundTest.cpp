// The vent engine's sound: the crank while it is cranked, the whine spinning up and down with it.
#include <gtest/gtest.h>

#include "game/machinery/EngineSound.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

// An engine sound with its two looping sources, made on a night with or without a controller.
class EngineSoundTest : public NightPartsTest {
protected:
    EngineSoundTest() : EngineSoundTest(true) {}
    explicit EngineSoundTest(bool withNight) {
        if (withNight) AddGame();
        SceneObject& object = engine->CreateObject("Engine");
        sound = &object.AddComponent<EngineSound>();
        sound->spinUpSeconds = 1.0f;
        sound->spinDownSeconds = 2.0f;
        sound->whineVolume = 0.5f;
        sound->whineRestPitch = 0.4f;
        for (auto [name, source] :
             {std::pair{"crank", &sound->crankAudio}, std::pair{"whine", &sound->whineAudio}}) {
            auto& audio = object.AddComponent<AudioSource>();
            audio.clip = NamedClip(name, 2.0f);
            audio.loop = true;
            audio.playOnAwake = false;
            *source = &audio;
        }
        Frames(1);
    }
    EngineSound* sound = nullptr;
};

class EngineSoundWithoutNightTest : public EngineSoundTest {
protected:
    EngineSoundWithoutNightTest() : EngineSoundTest(false) {}
};

TEST_F(EngineSoundTest, TheCrankTurnsWhileCrankedAndTheWhineSpinsUpThenWindsDown) {
    EXPECT_FALSE(sound->crankAudio->IsPlaying());
    EXPECT_FALSE(sound->whineAudio->IsPlaying());

    game->crankingEngine = true;
    Seconds(0.5f);
    EXPECT_TRUE(sound->crankAudio->IsPlaying());
    EXPECT_TRUE(sound->whineAudio->IsPlaying());
    EXPECT_NEAR(sound->speed, 0.5f, 0.05f);
    EXPECT_NEAR(sound->whineAudio->pitch, 0.4f + 0.6f * sound->speed, 1e-5f);
    EXPECT_NEAR(sound->whineAudio->volume, 0.5f * sound->speed, 1e-5f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(sound->speed, 1.0f) << "full speed, and no faster";
    EXPECT_FLOAT_EQ(sound->whineAudio->pitch, 1.0f);
    EXPECT_EQ(Plays("crank"), 1) << "the loop runs on, it is not restarted";

    game->crankingEngine = false;  // let go, or the engine overloaded
    Frames(1);
    EXPECT_FALSE(sound->crankAudio->IsPlaying());
    EXPECT_TRUE(sound->whineAudio->IsPlaying());
    Seconds(1.0f);
    EXPECT_NEAR(sound->speed, 0.5f, 0.05f);
    EXPECT_LT(sound->whineAudio->pitch, 0.8f);
    Seconds(1.1f);
    EXPECT_EQ(sound->speed, 0.0f);
    EXPECT_FALSE(sound->whineAudio->IsPlaying());
}

TEST_F(EngineSoundTest, APauseHoldsTheSoundsAsTheNightLeftThem) {
    game->crankingEngine = true;
    Seconds(0.5f);
    const float speed = sound->speed;
    game->isPaused = true;
    sound->crankAudio->Pause();  // as the night's pause does
    sound->whineAudio->Pause();
    Seconds(1.0f);
    EXPECT_EQ(sound->speed, speed);
    EXPECT_EQ(Plays("crank"), 1) << "not restarted behind the pause";
    EXPECT_EQ(Plays("whine"), 1);
}

TEST_F(EngineSoundWithoutNightTest, IsSilent) {  // as in a scene with no night controller
    Seconds(1.0f);
    EXPECT_EQ(sound->speed, 0.0f);
    EXPECT_FALSE(sound->crankAudio->IsPlaying());
    EXPECT_FALSE(sound->whineAudio->IsPlaying());
}

}  // namespace
}  // namespace gk::test
