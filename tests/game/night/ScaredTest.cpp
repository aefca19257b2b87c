// What the night does when a kill scare strikes and ends, freezes or shakes the camera, and the
// monster meter's label.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "tests/game/night/NightFixture.h"

namespace gk::test {
namespace {

// Remembers whether the game switched it on or off and ignores the other calls, so a test sees the
// game's own effects without any monster acting. The meter value the label shows is inherited and
// set directly by the tests.
class StandInMeter : public MonsterControllerLink {
public:
    bool active = true;
    void SetActive(bool state) override { active = state; }
    void LowerScare(bool) override {}
    void EndAmbientScare() override {}
};

class ScaredTest : public NightTest {
protected:
    StandInMeter* meter = nullptr;
    Text* label = nullptr;
    CanvasGroup* mainGUI = nullptr;

    void SetUp() override {
        NightTest::SetUp();
        BuildNight([this](Game& g) {
            meter = &engine->CreateObject("Meter").AddComponent<StandInMeter>();
            g.monsterController = meter;
            label = &engine->CreateObject("ScareLabel").AddComponent<Text>();
            g.scareLabel = label;
            mainGUI = &engine->CreateObject("MainGUI").AddComponent<CanvasGroup>();
            g.mainGUI = mainGUI;
            SceneObject& camera = engine->CreateObject("Main Camera");
            camera.tag = "MainCamera";
            camera.AddComponent<Camera>();
            g.cameraTransitions = &camera.AddComponent<CameraTransitions>();
        });
        // Every test here starts in a running night, two frames in.
        game->StartGame();
        Frames(2);
    }
};

TEST_F(ScaredTest, AStrikeEndsTheNightOnceAndItsEndOpensTheGameOver) {
    const int deaths = prefs->DeathCount();
    game->Scared(true);
    EXPECT_TRUE(game->isEnd);
    EXPECT_FALSE(meter->active) << "the director is switched off";
    EXPECT_TRUE(game->cameraTransitions->isActive) << "kept, as the scare asked";
    EXPECT_EQ(prefs->DeathCount(), deaths + 1);
    // Passes the opposite flag on purpose: if this strike got through, it would raise the count
    // and also stop the camera, so both checks below would notice.
    game->Scared(false);
    EXPECT_EQ(prefs->DeathCount(), deaths + 1) << "a second strike does nothing";
    EXPECT_TRUE(game->cameraTransitions->isActive);
    Seconds(0.6f);
    EXPECT_FALSE(mainGUI->GetGameObject().ActiveSelf()) << "the interface faded out";
    game->KillScareEnded();
    Seconds(0.6f);
    EXPECT_EQ(game->currentRoom, Rooms::gameover);
}

TEST_F(ScaredTest, FreezeStopsTheCameraAndAShakeKeepsItsHandle) {
    game->FreezeCamera();
    EXPECT_FALSE(game->cameraTransitions->isActive);
    game->CameraShake(1.5f, 0.025f, true, true);
    EXPECT_TRUE(game->cameraShakeRoutine.IsRunning());
    // 330 frames, which is 30 more than the ten seconds the shake may last.
    Seconds(11.0f);
    EXPECT_FALSE(game->cameraShakeRoutine.IsRunning()) << "a restoring shake ends after 10 s";
}

TEST_F(ScaredTest, TheMeterLabelReadsTwoDecimalsAndAPercentOrHides) {
    meter->monsterMeter = 12.5f;
    game->UpdateScareLabel();
    EXPECT_EQ(label->text, "12.50%");
    meter->monsterMeter = -0.25f;
    game->UpdateScareLabel();
    EXPECT_EQ(label->text, "-0.25%");
    // Switched on by hand first, so that finding it off afterwards can only be the work of
    // UpdateScareLabel.
    label->SetEnabled(true);
    prefs->scareInfo = false;
    game->UpdateScareLabel();
    EXPECT_FALSE(label->IsEnabled());
}

}  // namespace
}  // namespace gk::test
