// The player's settings where they act in a night: the captions of the sounds that carry meaning,
// the buzz of a blow, and the volumes under the night's own mute.

#include "engine/ui/Localization.h"
#include "game/links/VibrationLink.h"
#include "game/machinery/BombController.h"
#include "game/night/Game.h"
#include "game/presentation/CaptionLine.h"
#include "game/progress/PlayerSettings.h"
#include "game/threats/MonsterController.h"
#include "tests/app/AppFixture.h"

namespace gk {
namespace {

// Plays a headless night with scripts and checks what the player's captions, vibration and volume
// settings change in it. Open() comes first in each test: it starts night 1 on seed 7, applies the
// two switches and plays 3.5 seconds. The test then changes game objects directly or clicks
// controls, plays on where the effect needs frames, and reads the caption line, the mixer or the
// app's state line. Captions() and TheGame() dereference what the running app holds, so they
// belong after Open().
class SettingsInTheNightTest : public test::AppTest {
protected:
    // `--night 1 --seed 7` with the settings set as the player left them, the intro played out.
    void Open(bool captions, bool vibration = true) {
        Options options;
        options.night = 1;
        options.seed = 7;
        OpenApp(options);
        PlayerSettings& settings = *PlayerSettings::Instance();
        settings.SetCaptions(captions);
        settings.SetVibration(vibration);
        ASSERT_EQ(Play("wait 3.5\n"), 0);
        ASSERT_NE(Game::Instance(), nullptr);
    }
    CaptionLine& Captions() { return *app->GetEngine().scene.FindObjectOfType<CaptionLine>(); }
    Game& TheGame() { return *Game::Instance(); }
};

TEST_F(SettingsInTheNightTest, ATorchGoingOutAndTheEngineOverloadingAreWrittenWhileCaptionsAreOn) {
    Open(true);
    CaptionLine& line = Captions();
    EXPECT_FALSE(line.Shown().has_value()) << "the torches lit at the start say nothing";
    TheGame().TorchOf(1)->TurnOff(true);  // as a gust blows it out
    // The change was made outside the frame loop, so frames are played before the caption is read.
    ASSERT_EQ(Play("frames 2\n"), 0);
    ASSERT_EQ(line.Shown(), Caption::TorchOut);
    EXPECT_TRUE(line.group->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(line.label->Localized(), Localization::Instance().Translate("captionTorchOut"));
    ASSERT_EQ(Play("wait 4\n"), 0);
    EXPECT_FALSE(line.Shown().has_value()) << "it fades after a few seconds";
    EXPECT_FALSE(line.group->GetGameObject().ActiveSelf());

    ASSERT_EQ(Play("click ButtonVentRoom\nwait 3\n"), 0);
    // Holds one second at a time, for 60 at most, and stops once the flag is up. The caption is
    // thus read within about a second of the overload; the torch's caption above was already gone
    // after four.
    for (int second = 0; second < 60 && !TheGame().isEngineOverloaded; ++second)
        ASSERT_EQ(Play("hold VentStartCollider 1\n"), 0);
    ASSERT_TRUE(TheGame().isEngineOverloaded);
    EXPECT_EQ(line.Shown(), Caption::EngineOverloaded);
}

TEST_F(SettingsInTheNightTest, WithCaptionsOffNothingIsWritten) {
    Open(false);
    // The same cause as in the first test, so a silent line comes from the setting and not from a
    // missing event.
    TheGame().TorchOf(2)->TurnOff(true);
    ASSERT_EQ(Play("frames 2\n"), 0);
    EXPECT_FALSE(Captions().Shown().has_value());
    EXPECT_FALSE(Captions().group->GetGameObject().ActiveSelf());
}

TEST_F(SettingsInTheNightTest, ABlowIsFeltWhileVibrationIsOnAndTheRunRecordsIt) {
    Open(false, true);
    VibrationLink::Vibrate(app->GetEngine().scene);
    // The closing bracket is part of the match: a second buzz would give a longer list and fail
    // here and in the check below.
    EXPECT_NE(app->StateLine().find("\"vibrations\":[0.4]"), std::string::npos);
    PlayerSettings::Instance()->SetVibration(false);
    VibrationLink::Vibrate(app->GetEngine().scene);
    EXPECT_NE(app->StateLine().find("\"vibrations\":[0.4]"), std::string::npos);
}

TEST_F(SettingsInTheNightTest, SomethingCloseByAndTheBombsLastSecondsAreWrittenAndTheBlastIsFelt) {
    Open(true);
    CaptionLine& line = Captions();
    auto* director = dynamic_cast<MonsterController*>(TheGame().monsterController.Get());
    ASSERT_NE(director, nullptr);
    director->ambientTimer = 0.0f;  // the next sound from the dark is due now
    ASSERT_EQ(Play("wait 0.5\n"), 0);
    EXPECT_EQ(line.Shown(), Caption::MonsterNear);
    director->SetActive(false);

    BombControllerLink& bomb = *TheGame().bombController;
    // Starting two above the threshold n lets the count pass n+1, where the caption must still be
    // missing, and then n, where it must appear.
    bomb.bombTimer = BombController::kLastSecondsCaption + 2;
    // Plays single frames so that the caption is read in the very frame the count arrives. The
    // check after the loop catches both a timer that is too slow and one that jumps past the
    // value. ASSERT_EQ returns without a value, so the lambda has to return void.
    auto countTo = [&](int seconds) {
        for (int frame = 0; frame < 90 && bomb.bombTimer > seconds; ++frame)
            ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_EQ(bomb.bombTimer, seconds);
    };
    countTo(BombController::kLastSecondsCaption + 1);
    // Compared with the bomb's caption and not with an empty line, because the caption of the
    // sound close by may still be showing.
    EXPECT_NE(line.Shown(), Caption::BombLastSeconds) << "not yet: seconds are left to spare";
    countTo(BombController::kLastSecondsCaption);
    EXPECT_EQ(line.Shown(), Caption::BombLastSeconds);
    // An empty list before the blast ties the single 0.4 found after the wait to the blast itself.
    EXPECT_NE(app->StateLine().find("\"vibrations\":[]"), std::string::npos);
    ASSERT_EQ(Play("wait 11\n"), 0);
    EXPECT_NE(app->StateLine().find("\"vibrations\":[0.4]"), std::string::npos)
        << "the blast buzzes once";
}

TEST_F(SettingsInTheNightTest, AKillScaresStrikeIsFeltOnceAndNotWithVibrationOff) {
    // Each pass opens its own night, so the second one expects an empty list although the first
    // one buzzed.
    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        Open(false, vibration);
        TheGame().Scared(false);
        TheGame().Scared(false);  // a second strike after the end is none
        const std::string expected = vibration ? "\"vibrations\":[0.4]" : "\"vibrations\":[]";
        EXPECT_NE(app->StateLine().find(expected), std::string::npos);
    }
}

TEST_F(SettingsInTheNightTest, ThePlayersVolumesScaleTheNightUnderItsOwnMute) {
    Open(false);
    PlayerSettings& settings = *PlayerSettings::Instance();
    settings.SetMasterVolume(0.5f);
    settings.SetEffectsVolume(0.5f);
    const auto& mix = TheGame().audioMixer;
    // The master and effects volumes multiply: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(mix->Gain(), 0.25f, 1e-4f);
    ASSERT_EQ(Play("click ButtonPause\nframes 1\n"), 0);
    EXPECT_EQ(mix->Gain(), 0.0f) << "the pause mutes the night";
    ASSERT_EQ(Play("click ButtonResume\nframes 1\n"), 0);
    EXPECT_NEAR(mix->Gain(), 0.25f, 1e-4f) << "and gives back the player's levels";
    // Starts at 1 so that the 0 checked below must have been written by GetFloat(). The night's
    // own parameter is 0 while Gain() is 0.25, which shows that the player's levels are applied on
    // top and not stored in it.
    float volume = 1.0f;
    ASSERT_TRUE(mix->GetFloat("volume", volume));
    EXPECT_FLOAT_EQ(volume, 0.0f);
}

}  // namespace
}  // namespace gk
