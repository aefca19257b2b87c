// The end of the night through the whole headless game, by taps on the screen as a player ends
// it: the quota dug, the bomb's clock run out with the player clear of it and the walk out to the
// victory screen; the blast with the player at the face; the clock out with the bomb never set; a
// kill scare and the cave-in scare. Then the ways out: continue to the next night (to the menu
// after the fifth), retry the same night through the reward gate, quit. Every result counts once,
// also when the end is reached a second time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/machinery/BlockController.h"
#include "game/machinery/BombController.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/shell/GamePreferences.h"
#include "game/threats/GruskScareMaim.h"
#include "game/threats/MonsterController.h"
#include "tests/app/AppFixture.h"

namespace gk {
namespace {

// The kill templates of the director, in their order.
constexpr size_t kLunger = 0, kCaveIn = 4;

class EndFlowTest : public test::AppTest {
protected:
    // The app as `--night N --seed 7` starts it, the intro played out and the hub's controls up.
    void Open(int night) {
        Options options;
        options.night = night;
        options.seed = 7;
        OpenApp(options);
        ASSERT_EQ(Play("wait 5\n"), 0);
        ASSERT_TRUE(TheGame().isGame);
    }
    static Game& TheGame() { return *Game::Instance(); }
    static PlayerPreferences& Prefs() { return *PlayerPreferences::Instance(); }
    static BlockController& Face() {
        return *dynamic_cast<BlockController*>(TheGame().blockController.Get());
    }
    static BombController& Bomb() {
        return *dynamic_cast<BombController*>(TheGame().bombController.Get());
    }
    std::string State() const { return app->StateLine(); }
    static std::string Field(const std::string& name, const std::string& value) {
        return "\"" + name + "\":\"" + value + "\"";
    }

    // At the face, the night's quota broken by taps on the blocks until the bomb is set.
    void DigTheQuota() {
        ASSERT_EQ(Play("click ButtonDigRoom\nwait 2.5\n"), 0);
        for (const Handle<Block>& block : Face().activeBlocks) block->critChance = 0.0f;
        for (int round = 0; round < 200 && !Bomb().isSet; ++round) {
            for (int slot = 0; slot < 6 && !Bomb().isSet; ++slot) {
                if (!Face().activeBlockStates[static_cast<size_t>(slot)]) continue;
                ASSERT_EQ(Play("tapobject Block" + std::to_string(slot) + "\nwait 0.9\n"), 0);
            }
        }
        ASSERT_TRUE(Bomb().isSet);
        ASSERT_EQ(Play("wait 3.5\n"), 0);  // it glides to the rock
    }
    // The bomb's clock set to its last seconds and run out.
    void RunOutTheClock() {
        Bomb().bombTimer = 2;
        for (int second = 0; second < 6 && !TheGame().isEnd; ++second)
            ASSERT_EQ(Play("wait 1\n"), 0);
        ASSERT_TRUE(TheGame().isEnd);
    }
    // Waits (up to the time given) for the end screen to show.
    void WaitForScreen(const std::string& screen, float seconds) {
        for (float t = 0.0f;
             t < seconds && State().find(Field("endScreen", screen)) == std::string::npos;
             t += 0.5f)
            ASSERT_EQ(Play("wait 0.5\n"), 0);
        ASSERT_NE(State().find(Field("endScreen", screen)), std::string::npos) << State();
    }
    SceneObject& Make(size_t killTemplate) {
        auto& director = static_cast<MonsterController&>(*TheGame().monsterController);
        return app->GetEngine().Instantiate(director.killTemplates[killTemplate]);
    }
};

TEST_F(EndFlowTest, TheClockRunsOutWithThePlayerClearAndTheWalkOutCountsTheWinOnce) {
    Open(1);
    EXPECT_NE(State().find(Field("endReason", "none") + "," + Field("endScreen", "none")),
              std::string::npos);
    DigTheQuota();
    ASSERT_EQ(Play("click ButtonTunnelsRoom\nwait 2\n"), 0);
    ASSERT_EQ(TheGame().currentRoom, Rooms::tunnels);
    RunOutTheClock();
    EXPECT_TRUE(TheGame().isWin);
    EXPECT_NE(State().find(Field("endReason", "escaped")), std::string::npos);
    EXPECT_EQ(Prefs().WinCount(), 0) << "the win is counted when the walk out ends";
    // The blown-open tunnel has taken the intact one's place, its torch lit.
    EXPECT_NEAR(glm::length(TheGame().tunnelExplodedTransform->Position()), 0.0f, 1e-4f);
    EXPECT_TRUE(TheGame().escapeTorch->ActiveSelf());
    EXPECT_TRUE(TheGame().digRedWarningActive) << "the dig's warning calls the player out";

    ASSERT_EQ(Play("click ButtonDigRoom\n"), 0);
    WaitForScreen("victory", 8.0f);
    EXPECT_EQ(TheGame().currentRoom, Rooms::victory);
    EXPECT_EQ(Prefs().WinCount(), 1);
    EXPECT_EQ(Prefs().CurrentNight(), 1);
    EXPECT_EQ(Prefs().SavedProgress(), 1);
    EXPECT_EQ(static_cast<int>(Prefs().escape1wins), 1);
    // The end reached again: the walk's end reported twice, the clock's blast once more.
    TheGame().CameraVictoryEnd();
    TheGame().BombExploded(false);
    ASSERT_EQ(Play("wait 2\n"), 0);
    EXPECT_EQ(Prefs().WinCount(), 1);
    EXPECT_EQ(Prefs().CurrentNight(), 1);
    EXPECT_EQ(Prefs().TotalDeaths(), 0);
    EXPECT_EQ(TheGame().escapeNumber->text, "1");
    EXPECT_EQ(TheGame().escapeNumberNext->text, "2");
    EXPECT_TRUE(TheGame().escapeNumberNext->GetGameObject().ActiveInHierarchy()) << "rolled";

    ASSERT_EQ(Play("click ButtonContinue\nwait 4\n"), 0);
    EXPECT_NE(State().find("\"sceneName\":\"Night\""), std::string::npos);
    EXPECT_NE(State().find("\"night\":2,"), std::string::npos) << "the next night";
    EXPECT_NE(State().find(Field("endReason", "none")), std::string::npos);
    EXPECT_EQ(Prefs().WinCount(), 1);
}

TEST_F(EndFlowTest, TheBlastKillsAtTheFaceAndARetryThroughTheRewardGatePlaysTheNightAgain) {
    Open(1);
    DigTheQuota();
    ASSERT_EQ(TheGame().currentRoom, Rooms::dig);
    RunOutTheClock();
    EXPECT_FALSE(TheGame().isWin);
    EXPECT_NE(State().find(Field("endReason", "bomb")), std::string::npos);
    EXPECT_EQ(Prefs().DeathCountBomb(), 1);
    EXPECT_FALSE(TheGame().cameraTransitions->isActive);
    WaitForScreen("gameover", 6.0f);
    // The roof is down round the player, rock by rock.
    EXPECT_TRUE(TheGame().avalancheBlocks.empty());
    EXPECT_TRUE(TheGame().avalancheGround[0]->ActiveSelf());
    EXPECT_EQ(TheGame().avalancheGround[0]->GetTransform().GetParent(), nullptr);
    // A kill scare that comes now, and the clock's blast again, change nothing.
    Make(kLunger);
    TheGame().BombExploded(false);
    TheGame().Scared(false);
    ASSERT_EQ(Play("wait 3\n"), 0);
    EXPECT_EQ(Prefs().DeathCountBomb(), 1);
    EXPECT_EQ(Prefs().DeathCount(), 0);
    EXPECT_EQ(static_cast<int>(Prefs().escape1deaths), 1);

    LogCapture log;
    ASSERT_EQ(Play("click ButtonRetry\nframes 2\n"), 0);
    EXPECT_TRUE(log.Contains("The ad was successfully shown."));
    EXPECT_TRUE(GamePreferences::Instance()->didPressRetry);
    EXPECT_NE(State().find("\"night\":1,"), std::string::npos) << "the same night again";
    EXPECT_NE(State().find(Field("endScreen", "none")), std::string::npos);
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    EXPECT_TRUE(TheGame().isGame);
    EXPECT_FALSE(GamePreferences::Instance()->didPressRetry) << "cleared as the night starts";
    EXPECT_EQ(Prefs().CurrentNight(), 0);
    EXPECT_EQ(Prefs().DeathCountBomb(), 1);
}

TEST_F(EndFlowTest, TheClockRunsOutBeforeTheBombIsSetAndQuitLeavesForTheMenu) {
    Open(2);
    ASSERT_EQ(Play("tapobject 3\nwait 2\n"), 0);
    ASSERT_EQ(TheGame().currentRoom, Rooms::tunnel3);
    RunOutTheClock();
    EXPECT_NE(State().find(Field("endReason", "bombNotSet")), std::string::npos);
    EXPECT_EQ(Prefs().DeathCountBomb(), 1);
    EXPECT_TRUE(TheGame().avalancheGroundUp->ActiveSelf())
        << "in a tunnel the roof comes down ahead";
    WaitForScreen("gameover", 6.0f);
    EXPECT_EQ(TheGame().escape->text, "Night 2: the mine kept you");
    ASSERT_EQ(Play("click ButtonGameOverQuit\nframes 2\n"), 0);
    EXPECT_NE(State().find("\"sceneName\":\"Menu\""), std::string::npos) << State();
    EXPECT_EQ(Prefs().DeathCountBomb(), 1);
    EXPECT_EQ(Prefs().CurrentNight(), 1) << "a loss keeps the night";
}

TEST_F(EndFlowTest, AKillScareEndsTheNightOnceAndItsGameOverShows) {
    Open(1);
    ASSERT_EQ(Play("tapobject 1\nwait 2\n"), 0);
    Make(kLunger);
    ASSERT_EQ(Play("wait 1\n"), 0);
    EXPECT_NE(State().find(Field("endReason", "scared")), std::string::npos);
    EXPECT_EQ(Prefs().DeathCount(), 1);
    WaitForScreen("gameover", 8.0f);
    // The bomb's clock was stopped with the night; were it to go off, the verdict stands.
    TheGame().BombExploded(false);
    ASSERT_EQ(Play("wait 2\n"), 0);
    EXPECT_EQ(Prefs().DeathCount(), 1);
    EXPECT_EQ(Prefs().DeathCountBomb(), 0);
    EXPECT_NE(State().find(Field("endReason", "scared")), std::string::npos);
}

TEST_F(EndFlowTest, TheCaveInScareDropsARockOnThePlayerAndGruskEndsTheNight) {
    Open(3);
    ASSERT_EQ(Play("tapobject 2\nwait 2.5\n"), 0);
    SceneObject& scare = Make(kCaveIn);
    const auto& caveIn = *scare.GetComponent<GruskScareMaim>();
    EXPECT_EQ(caveIn.availableRooms, std::vector<Rooms>{Rooms::tunnel2}) << "where the player is";
    ASSERT_EQ(Play("wait 1\n"), 0);
    EXPECT_NE(State().find("\"scares\":[\"CaveIn\"]"), std::string::npos) << State();
    EXPECT_NE(State().find(Field("endReason", "scared")), std::string::npos);
    EXPECT_EQ(Prefs().DeathCount(), 1);
    // The rock hits, the view goes down and is carried on its mount; grusk comes out.
    ASSERT_EQ(Play("wait 4\n"), 0);
    EXPECT_FALSE(TheGame().cameraTransitions->isActive);
    EXPECT_EQ(TheGame().mainCamera->GetParent(), caveIn.animatedCameraTransform.Get());
    EXPECT_TRUE(caveIn.grusk->ActiveSelf());
    EXPECT_GT(caveIn.gruskAnimator->speed, 1.0f) << "sped up as the eyes blink";
    WaitForScreen("gameover", 8.0f);
    EXPECT_EQ(State().find("\"scares\":[\"CaveIn\"]"), std::string::npos) << "over";
    EXPECT_EQ(Prefs().DeathCount(), 1);
    EXPECT_EQ(static_cast<int>(Prefs().escape3deaths), 1);
}

TEST_F(EndFlowTest, WinningTheFifthNightShowsItsPictureAndContinueGoesToTheMenu) {
    Open(5);
    // The quota broken as its last block breaks, from the hub.
    Face().currentBlockProgress = Face().targetBlockProgress;
    TheGame().DestroyedBlocks();
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    ASSERT_TRUE(Bomb().isSet);
    RunOutTheClock();
    ASSERT_TRUE(TheGame().isWin);
    ASSERT_EQ(Play("click ButtonDigRoom\n"), 0);
    WaitForScreen("victory", 14.0f);
    EXPECT_EQ(Prefs().CurrentNight(), 5);
    EXPECT_EQ(Prefs().SavedProgress(), 4);
    EXPECT_EQ(static_cast<int>(Prefs().escape5wins), 1);
    const Transform& screen = TheGame().victoryGUI->GetTransform();
    EXPECT_TRUE(screen.Find("Victory")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen.Find("Escape")->GetGameObject().ActiveSelf()) << "no number roll";
    ASSERT_EQ(Play("click ButtonContinue\nframes 2\n"), 0);
    EXPECT_NE(State().find("\"sceneName\":\"Menu\""), std::string::npos) << State();
}

}  // namespace
}  // namespace gk
