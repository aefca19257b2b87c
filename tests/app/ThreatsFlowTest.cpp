// The threats through the whole headless game, driven by scripts: a night left alone in a tunnel
// until the meter fills and a kill scare ends it; the scare button tapped on the screen pushing
// the meter back and the eyes away; one seed giving the same scares at the same times twice; and
// the reduced-flashes setting, an entry of its own beside the record.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/RectTransform.h"
#include "game/night/Game.h"
#include "game/progress/PlayerPreferences.h"
#include "game/threats/EyesController.h"
#include "game/threats/MonsterController.h"
#include "tests/app/AppFixture.h"

namespace gk {
namespace {

class ThreatsFlowTest : public test::AppTest {
protected:
    void Open(uint64_t seed, int night = 1) {
        Options options;
        options.night = night;
        options.seed = seed;
        OpenApp(options);
        ASSERT_EQ(Play("wait 4\n"), 0);
        ASSERT_NE(Game::Instance(), nullptr);
    }
    static MonsterController& Director() {
        return static_cast<MonsterController&>(*Game::Instance()->monsterController);
    }
};

TEST_F(ThreatsFlowTest, ANightLeftAloneInATunnelEndsInAKillScareToldOnce) {
    Open(5);
    ASSERT_EQ(Play("tapobject 1\nwait 3\n"), 0);
    ASSERT_EQ(Game::Instance()->currentRoom, Rooms::tunnel1);
    PlayerPreferences& prefs = *PlayerPreferences::Instance();
    const int deaths = prefs.DeathCount();
    // The torches burn down, the meter climbs, and at last a roll comes up.
    for (int minute = 0; minute < 12 && !Game::Instance()->isEnd; ++minute)
        ASSERT_EQ(Play("wait 60\n"), 0);
    const Game& game = *Game::Instance();
    ASSERT_TRUE(game.isEnd) << "meter " << game.monsterController->monsterMeter;
    EXPECT_FALSE(game.isWin);
    EXPECT_GT(game.monsterController->monsterMeter, Director().monsterMeterScareTreshold);
    EXPECT_FALSE(Director().isActive);
    ASSERT_EQ(Play("wait 10\n"), 0);
    EXPECT_EQ(Game::Instance()->currentRoom, Rooms::gameover);
    EXPECT_EQ(prefs.DeathCount(), deaths + 1) << "the night is recorded lost, once";
    ASSERT_EQ(Play("wait 30\n"), 0);
    EXPECT_EQ(prefs.DeathCount(), deaths + 1);
}

TEST_F(ThreatsFlowTest, TheScareButtonTappedOnTheScreenPushesTheMeterBackAndTheEyesAway) {
    Open(9);
    ASSERT_EQ(Play("tapobject 2\nwait 3\n"), 0);
    MonsterController& director = Director();
    EyesController& eyes = static_cast<EyesController&>(*Game::Instance()->eyesController);
    // Some meter to push back, a full charge, and eyes waiting in this tunnel's zone.
    director.monsterMeter = 50.0f;
    director.curentScareOffDelay = director.monsterMeterScareOffDelay;
    eyes.isActive = true;
    eyes.timerTarget = 0.0f;
    eyes.spawnTimeoutMin = eyes.spawnTimeoutMax = 0.0f;
    eyes.chanceToSpawn = 100.0f;
    for (int attempt = 0; attempt < 200 && eyes.activeCountPerSpawn[1] == 0; ++attempt)
        app->GetEngine().RunFrame();
    ASSERT_GT(eyes.activeCountPerSpawn[1], 0);
    eyes.Deactivate();
    const float before = director.monsterMeter;
    // The scare control's screen centre (its caption in the tunnel's controls).
    const RectTransform* button = nullptr;
    for (const auto& object : app->GetEngine().scene.Objects()) {
        if (object->name == "ButtonScare" && object->ActiveInHierarchy())
            button = object->GetComponent<RectTransform>();
    }
    ASSERT_NE(button, nullptr);
    const glm::vec2 centre = button->ScreenRect().Center();
    ASSERT_EQ(
        Play("tap " + std::to_string(centre.x) + " " + std::to_string(centre.y) + "\nframes 3\n"),
        0);
    const float removed = before - director.monsterMeter;
    EXPECT_NEAR(removed, director.monsterMeterScareOff + director.monsterMeterScareOffBonus, 0.5f)
        << "the full press and the bonus for the eyes";
    EXPECT_EQ(eyes.activeCountPerSpawn[1], 0) << "the eyes of tunnel 2 are gone";
}

TEST_F(ThreatsFlowTest, OneSeedGivesTheSameScaresAtTheSameTimes) {
    auto run = [this] {
        Open(11, 5);
        std::ostringstream timeline;
        for (int t = 0; t < 400; t += 10) {
            std::string line = app->StateLine();
            timeline << line.substr(line.find("\"monsterMeter\"")) << "\n";
            EXPECT_EQ(Play("wait 10\n"), 0);
        }
        return timeline.str();
    };
    const std::string first = run();
    EXPECT_NE(first.find("\"scares\":[\""), std::string::npos) << "some scare came";
    EXPECT_EQ(run(), first);
}

TEST_F(ThreatsFlowTest, ReducedFlashesIsAnEntryOfItsOwnAndTheFlagSetsItForARun) {
    Options options;
    OpenApp(options);
    PlayerPreferences& prefs = *PlayerPreferences::Instance();
    EXPECT_FALSE(prefs.ReducedFlashes());
    prefs.SavePrefs();
    const int recordEntries = static_cast<int>(app->GetStore().Keys().size());
    prefs.SetReducedFlashes(true);
    EXPECT_EQ(static_cast<int>(app->GetStore().Keys().size()), recordEntries + 1)
        << "beside the record, not in it";
    OpenApp(options);
    EXPECT_TRUE(PlayerPreferences::Instance()->ReducedFlashes()) << "stored";
    PlayerPreferences::Instance()->SetReducedFlashes(false);
    options.reducedFlashes = true;
    OpenApp(options);
    EXPECT_TRUE(PlayerPreferences::Instance()->ReducedFlashes()) << "the flag, for this run";
    EXPECT_FALSE(PlayerPreferences::Instance()->reducedFlashes) << "and nothing stored";
}

}  // namespace
}  // namespace gk
