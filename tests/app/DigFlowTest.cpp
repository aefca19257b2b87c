// The dig through the whole headless game, by taps on the screen as a player digs: a night's
// quota broken block by block until the bomb is set, the layers opening one after another, taps
// that come too soon or reach the next layer, and the bomb's clock on its digits and the night's
// label down to the blast.
#include <gtest/gtest.h>

#include "app/NightState.h"
#include "game/machinery/BlockController.h"
#include "game/machinery/BombController.h"
#include "game/machinery/PickAxe.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "tests/app/AppFixture.h"

namespace gk {
namespace {

class DigFlowTest : public test::AppTest {
protected:
    // The app as `--night N --seed 7` starts it, the intro played out, the player at the face.
    void Open(int night, bool goToFace = true) {
        Options options;
        options.night = night;
        options.seed = 7;
        OpenApp(options);
        ASSERT_EQ(Play("wait 3.5\n"), 0);
        ASSERT_TRUE(TheGame().isGame);
        if (!goToFace) return;
        ASSERT_EQ(Play("wait 1.5\nclick ButtonDigRoom\nwait 2.5\n"), 0);
        ASSERT_EQ(TheGame().currentRoom, Rooms::dig);
        ASSERT_TRUE(Pick().IsReadyToHit());
    }
    static Game& TheGame() { return *Game::Instance(); }
    static BlockController& Face() {
        return *dynamic_cast<BlockController*>(TheGame().blockController.Get());
    }
    static PickAxe& Pick() { return *dynamic_cast<PickAxe*>(TheGame().pickAxe.Get()); }
    static BombController& Bomb() {
        return *dynamic_cast<BombController*>(TheGame().bombController.Get());
    }
    static Block& Current(int slot) { return *Face().activeBlocks[static_cast<size_t>(slot)]; }
    // No critical hits, so that every strike counts one life.
    static void NoCriticalHits() {
        for (const Handle<Block>& block : Face().activeBlocks) block->critChance = 0.0f;
    }
    // Taps the slot's block until it breaks and the next layer's block takes its place (each tap
    // once the pick is ready again: the last night's swing and delay take almost a second).
    void BreakByTaps(int slot) {
        const int depth = Face().slotDepths[static_cast<size_t>(slot)];
        for (int tap = 0; tap < 20 && Face().slotDepths[static_cast<size_t>(slot)] == depth; ++tap)
            ASSERT_EQ(Play("tapobject Block" + std::to_string(slot) + "\nwait 1\n"), 0);
        ASSERT_EQ(Face().slotDepths[static_cast<size_t>(slot)], depth + 1) << "slot " << slot;
    }
    // Walks the camera to rest at the face again after a layer.
    void Settle() {
        for (int frame = 0; frame < 200 && TheGame().cameraTransitions->IsInTransition(); ++frame)
            app->GetEngine().RunFrame();
    }
};

TEST_F(DigFlowTest, TappingThroughTheFirstNightsQuotaSetsTheBomb) {
    Open(1);
    EXPECT_EQ(Face().targetBlockProgress, 4);
    for (int slot : {0, 1, 2, 3, 4, 5}) {
        BreakByTaps(slot);
        if (slot < 5) {
            EXPECT_FALSE(Bomb().isSet) << "after slot " << slot;
        }
    }
    // The quota (4) is reached within the first layer, but a layer is done only when it is
    // cleared: the bomb comes with its sixth block.
    ASSERT_EQ(Play("frames 2\n"), 0);
    EXPECT_EQ(Face().currentBlockProgress, 6);
    EXPECT_TRUE(Bomb().isSet);
    EXPECT_FALSE(Face().isActive);
    EXPECT_FALSE(Pick().isActive) << "the pick is put away";
    EXPECT_TRUE(Bomb().isActive);
    EXPECT_EQ(TheGame().cameraTransitions->targetDigPoint, 2) << "one dig point on";
    EXPECT_FALSE(TheGame().digRedWarningActive);
    // It glides to the rock in front of the camera, at the depth of the next layer.
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    const glm::vec3 at = Bomb().GetTransform().Position();
    EXPECT_NEAR(at.z, Face().BlockPositions()[0].z, 0.01f);
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    const Rooms room = TheGame().currentRoom;
    EXPECT_EQ(room, Rooms::dig);
}

TEST_F(DigFlowTest, ATapWhileTheSwingRunsIsIgnored) {
    Open(1);
    NoCriticalHits();
    ASSERT_EQ(Play("tapobject Block4\nframes 4\ntapobject Block4\nframes 4\ntapobject Block4\n"
                   "wait 1.2\n"),
              0);
    EXPECT_EQ(Current(4).currentLives, Current(4).lives - 1);
    ASSERT_EQ(Play("tapobject Block4\nwait 1.0\n"), 0);
    EXPECT_EQ(Current(4).currentLives, Current(4).lives - 2) << "taken once the pick is ready";
}

TEST_F(DigFlowTest, TheNextLayerCannotBeStruckBeforeTheOneInFrontIsCleared) {
    Open(3);
    NoCriticalHits();
    auto point = ObjectScreenPoint(app->GetEngine(), "Block4");
    ASSERT_TRUE(std::holds_alternative<glm::vec2>(point));
    const glm::vec2 gap = std::get<glm::vec2>(point);
    BreakByTaps(4);
    ASSERT_EQ(Play("wait 2.5\n"), 0);  // the pieces gone
    // Through the hole the next layer's block: the pick does not swing at it.
    const std::string tap = "tap " + std::to_string(gap.x) + " " + std::to_string(gap.y) + "\n";
    ASSERT_EQ(Play(tap + "frames 3\n"), 0);
    EXPECT_TRUE(Pick().IsReadyToHit());
    ASSERT_EQ(Play("wait 1\n"), 0);
    EXPECT_EQ(Current(4).currentLives, Current(4).lives);
    EXPECT_FALSE(Face().activeBlockStates[4]);
    // The rest of the layer in front; then the next one opens and the same tap strikes.
    for (int slot : {0, 1, 2, 3, 5}) BreakByTaps(slot);
    ASSERT_EQ(Play("frames 2\n"), 0);
    EXPECT_TRUE(Face().activeBlockStates[4]);
    EXPECT_TRUE(Face().isActive);
    EXPECT_EQ(TheGame().cameraTransitions->targetDigPoint, 2);
    EXPECT_FALSE(Bomb().isSet) << "eight blocks: another layer to go";
    Settle();
    ASSERT_EQ(Play("tapobject Block4\nwait 1\n"), 0);
    EXPECT_EQ(Current(4).currentLives, Current(4).lives - 1);
}

TEST_F(DigFlowTest, TheDigHintFadesOnTheFirstTapAfterTheSeventhBlock) {
    Open(5);
    for (int slot : {0, 1, 2, 3, 4, 5}) BreakByTaps(slot);
    ASSERT_EQ(Play("frames 2\n"), 0);
    Settle();
    BreakByTaps(0);
    EXPECT_EQ(Face().currentBlockProgress, 7);
    EXPECT_FALSE(TheGame().tapDigHintShowed);
    ASSERT_EQ(Play("tapobject Block1\nwait 0.5\n"), 0);  // the hint fades over 0.35 s
    EXPECT_TRUE(TheGame().tapDigHintShowed);
    ASSERT_TRUE(TheGame().digHint);
    EXPECT_FALSE(TheGame().digHint->GetGameObject().ActiveSelf());
}

TEST_F(DigFlowTest, OnANightDugInSixBlocksTheDigHintIsGoneOnceTheBombIsSet) {
    Open(1);
    for (int slot : {0, 1, 2, 3, 4, 5}) BreakByTaps(slot);
    ASSERT_EQ(Play("wait 0.5\n"), 0);
    ASSERT_TRUE(Bomb().isSet);
    ASSERT_TRUE(TheGame().digHint);
    EXPECT_FALSE(TheGame().digHint->GetGameObject().ActiveSelf());
}

TEST_F(DigFlowTest, TheBombClockWarningComesAtTwentySecondsUnlessTheBombIsSet) {
    Open(1, false);
    Bomb().bombTimer = 23;
    ASSERT_EQ(Play("wait 1.5\n"), 0);
    EXPECT_FALSE(TheGame().digRedWarningActive);
    ASSERT_EQ(Play("wait 2\n"), 0);
    EXPECT_TRUE(TheGame().digRedWarningActive);
    EXPECT_TRUE(TheGame().bombImageShake->IsEnabled());
    EXPECT_FALSE(TheGame().digYellowWarningActive);
}

TEST_F(DigFlowTest, ASetBombsClockRunsDownWithoutTheWarning) {
    Open(1);
    for (int slot : {0, 1, 2, 3, 4, 5}) BreakByTaps(slot);
    ASSERT_EQ(Play("frames 2\n"), 0);
    ASSERT_TRUE(Bomb().isSet);
    Bomb().bombTimer = 21;
    ASSERT_EQ(Play("wait 4\n"), 0);
    EXPECT_LE(Bomb().bombTimer, 18);
    EXPECT_FALSE(TheGame().digRedWarningActive);
}

TEST_F(DigFlowTest, TheNightsLabelAndTheBombsDigitsSayTheSameEverySecondDownToTheBlast) {
    Open(1);
    for (int slot : {0, 1, 2, 3, 4, 5}) BreakByTaps(slot);
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    Bomb().bombTimer = 4;
    auto digits = [] {
        const BombController& bomb = Bomb();
        return bomb.myTextMinF->text + bomb.myTextMinS->text + bomb.myTextSeparator->text +
               bomb.myTextSecF->text + bomb.myTextSecS->text;
    };
    int blasts = 0;
    for (int step = 0; step < 20; ++step) {
        ASSERT_EQ(Play("wait 0.5\n"), 0);
        EXPECT_EQ(TheGame().bombTimerLabel->text, digits()) << "step " << step;
        if (app->GetEngine().scene.Find("BombExplosion")) ++blasts;
        if (blasts > 0) break;
    }
    ASSERT_EQ(blasts, 1) << "the clock ran out";
    EXPECT_EQ(digits().substr(3), "00");
    EXPECT_FALSE(Bomb().myTextSecS->IsEnabled());
    ASSERT_EQ(Play("wait 5\n"), 0);
    EXPECT_EQ(Bomb().bombTimer, 0);
}

TEST_F(DigFlowTest, StateLinesShowTheFaceAndTheBomb) {
    Open(1);
    NoCriticalHits();
    ASSERT_EQ(Play("tapobject Block2\nwait 1\n"), 0);
    JsonWriter json;
    json.BeginObject();
    WriteNightFields(json);
    json.EndObject();
    const std::string line = json.Text();
    EXPECT_NE(line.find("\"blocks\":[{\"active\":true,\"lives\":3,\"cracks\":0,\"depth\":0}"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("{\"active\":true,\"lives\":2,\"cracks\":1,\"depth\":0}"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("\"brokenBlocks\":0,\"targetBlocks\":4,\"isBombSet\":false,\"bombTime\":"),
              std::string::npos)
        << line;
}

}  // namespace
}  // namespace gk
