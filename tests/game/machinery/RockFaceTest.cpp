// The rock face, the pickaxe and the bomb on small scenes: a block's lives, cracks, critical hits
// and break-up; the layers of the face; the swing and its delay; the bomb's clock, display and
// blast. The night controller is a stand-in that counts what it is told.

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/machinery/BlockController.h"
#include "game/machinery/BombController.h"
#include "game/machinery/PickAxe.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

// Stands in for the night and keeps what the block face and the bomb tell it. The counter and the
// two lists only grow, so a test that compares sizes can tell "heard once" from "heard again"; a
// test that reuses the night clears the list itself.
class DigGame : public FakeGame {
public:
    int destroyedBlocks = 0;
    // One entry for each blast, holding its effectOnly flag, so the size gives how often the bomb
    // went off and the entry tells a real blast (false) from a mere effect (true).
    std::vector<bool> explosions;
    std::vector<std::string> labels;
    // Not owned, and null until a test joins a face. It has to be set before anything asks the
    // night for its block controller.
    BlockControllerLink* blocks = nullptr;

    void DestroyedBlocks() override { ++destroyedBlocks; }
    void BombExploded(bool effectOnly) override { explosions.push_back(effectOnly); }
    void UpdateBombTimerLabel(const std::string& time) override { labels.push_back(time); }
    BlockControllerLink* GetBlockController() const override { return blocks; }
};

class RockFaceTest : public NightPartsTest {
protected:
    // Built from the engine while the fixture is being constructed, so the base fixture must
    // already have made the engine by then, before SetUp runs.
    PhysicsWorld physics{*engine};
    DigGame* night = nullptr;

    void SetUp() override {
        SceneObject& object = engine->CreateObject("Game");
        object.tag = "GameController";
        night = &object.AddComponent<DigGame>();
        // Both pointers lead to the same component: night reaches the records of DigGame, while
        // game is the pointer of the shared fixture.
        game = night;
    }

    // A block with its faces, overlays, pieces and sound.
    Block& MakeBlock(int lives, int crackEffect, float critChance, glm::vec3 at = {}) {
        SceneObject& root = engine->CreateObject("Block");
        root.layer = SceneObject::kTappableLayer;
        root.GetTransform().SetPosition(at);
        root.AddComponent<BoxCollider>().size = glm::vec3(1.0f);
        Block& block = root.AddComponent<Block>();
        block.SetLives(lives);
        block.crackEffect = crackEffect;
        block.breakableHitClips = {NamedClip("blowA"), NamedClip("blowB")};
        block.unbreakableHitClip = NamedClip("clang");
        AudioSource& audio = root.AddComponent<AudioSource>();
        audio.playOnAwake = false;
        audio.clip = NamedClip("own");
        block.myAudio = &audio;
        // Each part gets a material of its own and starts with a cut-off of 1. The crack tests
        // read 1 as "not cracked yet", so another starting value would break their comparisons.
        auto part = [&](const char* name) -> MeshRenderer& {
            SceneObject& child = engine->CreateObject(name, &root.GetTransform());
            MeshRenderer& renderer = child.AddComponent<MeshRenderer>();
            renderer.SetSharedMaterial(std::make_shared<Material>(name));
            renderer.GetMaterial().SetFloat("_Cutoff", 1.0f);
            return renderer;
        };
        block.blockFace = &part("Face");
        block.blockFaceCracks = &part("Cracks");
        MeshRenderer& small = part("CracksSmall");
        // Starts hidden, so that finding it enabled later proves that a strike switched it on.
        small.SetEnabled(false);
        block.blockFaceCracksSmall = &small;
        SceneObject& crit = engine->CreateObject("Crit", &root.GetTransform());
        crit.SetActive(false);
        block.critCanvasGO = &crit;
        for (int i = 0; i < 2; ++i) {
            MeshRenderer& piece = part("Piece");
            piece.GetMaterial().SetColor("_Color", {0.5f, 0.4f, 0.3f, 1});
            piece.GetGameObject().AddComponent<BoxCollider>().size = glm::vec3(0.4f);
            Rigidbody& body = piece.GetGameObject().AddComponent<Rigidbody>();
            // Kinematic and without gravity, a piece stays in its place in the block until the
            // break releases it.
            body.isKinematic = true;
            body.useGravity = false;
            // The three lists run in parallel: the same index must mean the same piece in each of
            // them.
            block.myBoxes.emplace_back(&piece.GetTransform());
            block.myBoxesRigidbody.emplace_back(&body);
            block.myBoxesMeshRenderer.emplace_back(&piece);
        }
        Frames(1);  // its first frame: the night's record would set the crit chance here
        block.critChance = critChance;
        return block;
    }
    // Reads the value from the material the renderer draws with, so a check sees what would be on
    // screen. The value falls as the cracks grow, from 1 down to 0.6 for the large overlay and 0.3
    // for the small one.
    static float Cutoff(const Handle<MeshRenderer>& overlay) {
        return overlay->DrawnMaterial()->Cutoff();
    }
};

// A critical hit takes all remaining lives at once: 10 lives at a chance of 100 drop to 0 in one
// strike, while at a chance of 0 they drop to 9. It also shows the critical canvas and plays the
// clip otherwise heard from unbreakable blocks, which is why "clang" is counted here.
TEST_F(RockFaceTest, LivesAndCriticalHitsFollowTheBlocksLivesAndChance) {
    struct Case {
        int lives;
        float critChance;
        int livesAfterOneStrike;
        bool critical;
    };
    const Case cases[] = {
        {1, 100.0f, 0, false},  // the last life is never taken by a critical hit
        {10, 0.0f, 9, false},
        {10, 100.0f, 0, true},  // only a draw of exactly 1 would escape
        {2, 100.0f, 0, true},
    };
    for (const Case& c : cases) {
        // The list of played sounds is shared by all the blocks of the test. Without clearing it,
        // the "clang" of the third case would be counted again in the fourth.
        played.clear();
        Block& block = MakeBlock(c.lives, 2, c.critChance);
        block.Hit();
        EXPECT_EQ(block.currentLives, c.livesAfterOneStrike) << c.lives << " " << c.critChance;
        EXPECT_EQ(block.isBroken, c.livesAfterOneStrike == 0) << c.lives;
        EXPECT_EQ(block.critCanvasGO->ActiveSelf(), c.critical) << c.lives << " " << c.critChance;
        EXPECT_EQ(Plays("clang"), c.critical ? 1 : 0) << c.lives;
        Frames(1);
    }
}

// With a crackEffect of 2 the overlays change on strikes 2, 4, 6, 8 and 10. On strike 4 six of ten
// lives are left, so left is 0.6, the large overlay gets 0.6 * 0.4 + 0.6 = 0.84 and the small one
// 0.6 * 0.7 + 0.3 = 0.72.
TEST_F(RockFaceTest, CracksStepEveryCrackEffectStrikesAndTheSmallOnesAppearBelowHalfLives) {
    Block& block = MakeBlock(10, 2, 0.0f);
    for (int strike = 1; strike <= 10; ++strike) {
        const float before = Cutoff(block.blockFaceCracks);
        block.Hit();
        const bool step = strike % 2 == 0;
        const float left = static_cast<float>(10 - strike) / 10.0f;
        if (step) {
            EXPECT_FLOAT_EQ(Cutoff(block.blockFaceCracks), left * 0.4f + 0.6f) << strike;
            EXPECT_FLOAT_EQ(Cutoff(block.blockFaceCracksSmall), left * 0.7f + 0.3f) << strike;
        } else {
            EXPECT_FLOAT_EQ(Cutoff(block.blockFaceCracks), before) << strike;
        }
        // Strike 5 leaves exactly half the lives and the small cracks stay hidden; strike 6 leaves
        // 4 of 10 and shows them. The last strike breaks the block, where the overlay may be
        // enabled or not, so isBroken is accepted in its place.
        EXPECT_EQ(block.blockFaceCracksSmall->IsEnabled() || block.isBroken, strike >= 6) << strike;
        // Whole-number division gives the steps so far: strikes 4 and 5 both show 2.
        EXPECT_EQ(block.CracksShown(), strike / 2) << strike;
        // The width is checked against a range and not a fixed value. Strike 10 is left out
        // because the block is broken by then.
        if (strike >= 6 && strike < 10) {
            const glm::vec3 scale = block.blockFaceCracksSmall->GetTransform().LocalScale();
            EXPECT_GE(scale.x, 0.07f);
            EXPECT_LE(scale.x, 0.15f);
            EXPECT_FLOAT_EQ(scale.y, 1.0f);
        }
    }
    EXPECT_TRUE(block.isBroken);
}

// The critical hit takes ten lives in one go, and 10 is not a multiple of the crackEffect of 3. No
// crack step falls on that strike, so both overlays keep their starting 1 although the block is
// broken.
TEST_F(RockFaceTest, ACriticalHitOnAFullBlockLeavesTheCutOffsWhenItsLivesAreNoCrackStep) {
    Block& block = MakeBlock(10, 3, 100.0f);
    block.Hit();
    EXPECT_TRUE(block.isBroken);
    EXPECT_FLOAT_EQ(Cutoff(block.blockFaceCracks), 1.0f);
    EXPECT_FLOAT_EQ(Cutoff(block.blockFaceCracksSmall), 1.0f);
}

// The set-up would show up any path meant for breakable blocks: a chance of 100 would break the
// block on the first strike, and five strikes are more than its 4 lives.
TEST_F(RockFaceTest, AStrikeOnAnUnbreakableBlockRingsAtItsOwnPitchAndChangesNothing) {
    Block& block = MakeBlock(4, 2, 100.0f);
    block.isBreakable = false;
    // This lies inside the 0.9 to 1.0 range that breakable strikes leave behind, so only the exact
    // comparison at the end shows that the pitch was not drawn anew.
    block.myAudio->pitch = 0.93f;
    for (int i = 0; i < 5; ++i) block.Hit();
    EXPECT_EQ(block.currentLives, 4);
    EXPECT_FALSE(block.isBroken);
    EXPECT_FALSE(block.critCanvasGO->ActiveSelf());
    EXPECT_FLOAT_EQ(Cutoff(block.blockFaceCracks), 1.0f);
    EXPECT_EQ(Plays("clang"), 5);
    EXPECT_FLOAT_EQ(block.myAudio->pitch, 0.93f);
}

TEST_F(RockFaceTest, StrikesThatLeaveABlockStandingPickTheirSoundAtRandomAndTheBreakKeepsTheLast) {
    Block& block = MakeBlock(6, 1, 0.0f);
    // Five strikes on six lives leave one, so all of them are strikes the block survives and each
    // plays one of the two blow clips.
    for (int i = 0; i < 5; ++i) block.Hit();
    EXPECT_EQ(Plays("blowA") + Plays("blowB"), 5);
    EXPECT_GT(Plays("blowA"), 0);
    EXPECT_GT(Plays("blowB"), 0);
    // Taken as a copy, because the next strike can add to the list and move its elements.
    const std::string last = played.back();
    block.Hit();
    EXPECT_EQ(played.back(), last);
    EXPECT_GE(block.myAudio->pitch, 0.9f);
    EXPECT_LE(block.myAudio->pitch, 1.0f);
}

TEST_F(RockFaceTest, ABrokenBlockLetsGoOfItsPiecesThatShrinkAwayWhileTheNightRuns) {
    Block& block = MakeBlock(1, 1, 0.0f);
    // The handle turns false when the object is destroyed, while the plain reference block would
    // dangle. After the pieces have vanished only the handle may be read.
    Handle<SceneObject> object = &block.GetGameObject();
    const glm::vec3 start = block.myBoxes[0]->Position();
    block.Hit();
    Frames(1);
    EXPECT_EQ(object->GetComponent<BoxCollider>(), nullptr) << "taps no longer find it";
    EXPECT_FALSE(block.blockFace->IsEnabled());
    EXPECT_FALSE(block.blockFaceCracks->IsEnabled());
    EXPECT_FALSE(block.myBoxesRigidbody[0]->isKinematic);
    Frames(5);
    EXPECT_GT(glm::distance(block.myBoxes[0]->Position(), start), 0.5f) << "the pieces fly apart";
    const float shrunk = block.myBoxes[0]->LocalScale().x;
    EXPECT_LT(shrunk, 1.0f);
    // Paused, it waits.
    night->isPaused = true;
    // Far more time than the few frames run so far. If the pause did not hold the shrinking, the
    // pieces would be smaller or the object gone.
    Seconds(3.0f);
    // Stops the test here if the object is gone, since the next line reads through block.
    ASSERT_TRUE(object);
    EXPECT_FLOAT_EQ(block.myBoxes[0]->LocalScale().x, shrunk);
    night->isPaused = false;
    // The argument is read before any frame runs, while the block still exists. Six frames of
    // shrinking already lie behind, so a full vanishSpeed in seconds is more than what remains.
    Seconds(block.vanishSpeed);
    EXPECT_FALSE(object) << "gone once its pieces have vanished";
}

// Six blocks on a face, two rows of three, the controller joined to them.
class LayerTest : public RockFaceTest {
protected:
    BlockController* face = nullptr;

    void SetUp() override {
        // Must come first: it makes the night that the face is joined to just below.
        RockFaceTest::SetUp();
        SceneObject& object = engine->CreateObject("RockFace");
        face = &object.AddComponent<BlockController>();
        night->blocks = face;
        face->blockLives = 2;
        face->blockCrackEffect = 1;
        face->targetBlockProgress = 12;
        // Both rows get the same offsets, so any difference between their steps comes from the
        // controller. While the tunnel is level only the 2.0 forward shows in the result; the 0.5
        // appears once it tilts.
        face->blockOffsetUp = {0, 0.5f, 2.0f};
        face->blockOffsetDown = {0, 0.5f, 2.0f};
        for (int slot = 0; slot < 6; ++slot) {
            // Slots 0 to 2 form the upper row at height 2 and slots 3 to 5 the lower one at height
            // 1, with x running from -1 to 1. Slot 4 gives 4 % 3 - 1 = 0 and the lower row, so it
            // sits at (0, 1, 5).
            const glm::vec3 at{(slot % 3 - 1) * 1.0f, slot < 3 ? 2.0f : 1.0f, 5.0f};
            // The face calls this when it needs a replacement, long after the loop has ended, so
            // slot is captured by value. The new block is not placed here; its position comes from
            // the face.
            face->blockTemplates[static_cast<size_t>(slot)] = [this,
                                                               slot](Engine&) -> SceneObject& {
                Block& block = MakeBlockNow(slot);
                return block.GetGameObject();
            };
            Block& block = MakeBlockNow(slot);
            block.GetTransform().SetPosition(at);
            face->activeBlocks[static_cast<size_t>(slot)] = &block;
        }
        // The face takes over the positions and hands out the lives on its first frame, so all
        // blocks and settings have to be in place before it. The face is made active only
        // afterwards.
        Frames(1);
        face->isActive = true;
    }
    Block& MakeBlockNow(int slot) {
        SceneObject& root = engine->CreateObject("Block" + std::to_string(slot));
        // A bare block without overlays, pieces, collider or sound. The layer tests need only its
        // id, its lives and its place.
        Block& block = root.AddComponent<Block>();
        block.myID = slot;
        return block;
    }
    // Strikes until the block reports itself broken instead of counting, since a critical hit can
    // end it early. No frame runs here, so the replacement is still to come. On an unbreakable
    // block the loop would not end.
    void Break(int slot) {
        Block& block = *face->activeBlocks[static_cast<size_t>(slot)];
        while (!block.isBroken) block.Hit();
    }
};

TEST_F(LayerTest, TheFaceTakesTheNightsLivesAndCrackStepOnItsFirstFrame) {
    for (const Handle<Block>& block : face->activeBlocks) {
        EXPECT_EQ(block->lives, 2);
        EXPECT_EQ(block->currentLives, 2);
        EXPECT_EQ(block->crackEffect, 1);
    }
    EXPECT_EQ(face->BlockPositions()[4], glm::vec3(0, 1, 5));
}

// Slot 1 starts at (0, 2, 5) and its replacement stands 2 further in, at (0, 2, 7). The new block
// is in the list but closed to strikes, as five blocks of the first layer still stand; for the
// same reason the night has not been told of a cleared layer.
TEST_F(LayerTest, ABrokenBlockIsReplacedOneStepDeeperByABlockOfTheNextLayer) {
    const Handle<Block> first = face->activeBlocks[1];
    Break(1);
    EXPECT_EQ(face->activeBlocks[1], first) << "replaced on the next frame";
    Frames(1);
    const Block& next = *face->activeBlocks[1];
    EXPECT_NE(&next, first.Get());
    EXPECT_EQ(next.GetTransform().Position(), glm::vec3(0, 2, 7)) << "a level step below 24 blocks";
    EXPECT_EQ(face->BlockPositions()[1], glm::vec3(0, 2, 7));
    EXPECT_EQ(next.lives, 2);
    EXPECT_EQ(next.currentLives, 2);
    EXPECT_EQ(face->currentBlockProgress, 1);
    EXPECT_EQ(face->slotDepths[1], 1);
    EXPECT_FALSE(face->IsBlockActive(next)) << "the next layer cannot be struck yet";
    EXPECT_TRUE(face->IsBlockActive(*face->activeBlocks[0]));
    EXPECT_EQ(night->destroyedBlocks, 0);
}

TEST_F(LayerTest, ABlockBrokenJustBeforeThePlayerLeavesIsReplacedWhenThePlayerComesBack) {
    Break(2);
    // Called before any frame has run, so the replacement is still pending when the face goes
    // inactive. It has to survive both the absence and the pause that follows.
    face->SetActive(false);
    Frames(3);
    EXPECT_TRUE(face->activeBlocks[2]->isBroken);
    night->isPaused = true;
    face->SetActive(true);
    Frames(3);
    EXPECT_TRUE(face->activeBlocks[2]->isBroken) << "nothing happens while paused";
    night->isPaused = false;
    Frames(1);
    EXPECT_FALSE(face->activeBlocks[2]->isBroken);
    EXPECT_EQ(face->currentBlockProgress, 1);
}

TEST_F(LayerTest, AClearedLayerTellsTheNightOnceAndTheNextOneOpensWhenReset) {
    // All six break before a single frame runs, so the next frame has to replace them all and
    // still report only one cleared layer.
    for (int slot = 0; slot < 6; ++slot) Break(slot);
    Frames(1);
    EXPECT_EQ(night->destroyedBlocks, 1);
    EXPECT_FALSE(face->isActive);
    Frames(5);
    EXPECT_EQ(night->destroyedBlocks, 1) << "the face waits for the night";
    for (const Handle<Block>& block : face->activeBlocks) EXPECT_FALSE(face->IsBlockActive(*block));
    // Two steps are needed: the reset opens the blocks of the new layer, and SetActive wakes the
    // face, which went inactive by itself when the layer was cleared.
    face->ResetActiveStates();
    face->SetActive(true);
    for (const Handle<Block>& block : face->activeBlocks) EXPECT_TRUE(face->IsBlockActive(*block));
    face->ClearBlocks();
    Frames(1);
    for (const Handle<Block>& block : face->activeBlocks) EXPECT_FALSE(block);
}

TEST_F(LayerTest, TheTunnelTiltsDownFromTheTwentyFourthBlockAndFollowsTheTiltFromTheThirtieth) {
    struct Case {
        int progress;
        glm::vec3 upperStep, lowerStep;
        float tilt;
    };
    const Case cases[] = {
        {23, {0, 0, 2.0f}, {0, 0, 2.0f}, 0.0f},
        {24, {0, 0.5f, 1.68f}, {0, 0.5f, 2.0f}, -7.0f},
        {29, {0, 0.5f, 1.68f}, {0, 0.5f, 2.0f}, -7.0f},
    };
    for (const Case& c : cases) {
        for (int slot : {0, 3}) {
            // Set again for each slot, because breaking the first one has raised the count by one.
            face->currentBlockProgress = c.progress;
            const glm::vec3 before = face->BlockPositions()[static_cast<size_t>(slot)];
            Break(slot);
            Frames(1);
            const Block& next = *face->activeBlocks[static_cast<size_t>(slot)];
            const glm::vec3 step = slot < 3 ? c.upperStep : c.lowerStep;
            const glm::vec3 moved = face->BlockPositions()[static_cast<size_t>(slot)] - before;
            EXPECT_NEAR(glm::distance(moved, step), 0.0f, 1e-4f) << c.progress << " slot " << slot;
            // Euler angles come back between 0 and 360, so a tilt of -7 is read as 353.
            EXPECT_NEAR(next.GetTransform().EulerAngles().x, c.tilt < 0 ? 360.0f + c.tilt : 0.0f,
                        1e-3f)
                << c.progress;
            // The replacement belongs to the next layer and is closed until the reset, so each
            // round begins with an open face.
            face->ResetActiveStates();
        }
    }
    // From the thirtieth on the step runs along the broken block's own forward, tilted as it is.
    face->currentBlockProgress = 30;
    const glm::vec3 before = face->BlockPositions()[0];
    // Read before the break, since the block is replaced on the next frame. It still carries the
    // tilt of -7 from the last case, so the step of 2 along it is not level, and the separate rise
    // of 0.5 is no longer added.
    const glm::vec3 forward = face->activeBlocks[0]->GetTransform().Forward();
    Break(0);
    Frames(1);
    EXPECT_NEAR(glm::distance(face->BlockPositions()[0] - before, forward * 2.0f), 0.0f, 1e-4f);
}

// A pickaxe on a camera mount, striking a block.
class PickAxeTest : public RockFaceTest {
protected:
    PickAxe* pick = nullptr;
    Block* block = nullptr;
    // Chips add 1 and sparks add 100, so one number tells both counts: 101 means one burst of each
    // kind.
    int effects = 0;

    void SetUp() override {
        RockFaceTest::SetUp();
        SceneObject& cameraObject = engine->CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.AddComponent<Camera>();
        SceneObject& mount = engine->CreateObject("Mount", &cameraObject.GetTransform());
        SceneObject& root = engine->CreateObject("PickAxe");
        SceneObject& pivot = engine->CreateObject("Pivot", &root.GetTransform());
        // The pivot starts 10 units down. The test that puts the pick away expects it to sink
        // below -5 again.
        pivot.GetTransform().SetLocalPosition({0, -10, 0});
        SceneObject& tip = engine->CreateObject("Tip", &pivot.GetTransform());
        tip.GetTransform().SetLocalPosition({0.1f, 0.2f, 0.5f});
        pick = &root.AddComponent<PickAxe>();
        pick->myPivot = &pivot.GetTransform();
        pick->hitPivot = &tip.GetTransform();
        pick->cameraPivot = &mount.GetTransform();
        // Swing and delay both last several frames, which lets the tests look in the middle of
        // each.
        pick->hitSpeed = 0.5f;
        pick->afterHitDelay = 0.25f;
        pick->hitCurve = AnimationCurve::Linear(0, 0, 1, 1);
        // The entry filled here is the one whose index equals the id of the block made below.
        pick->pivotPositions[2] = {1, 1, 1};
        pick->breakableHitEffect = [this](Engine& e) -> SceneObject& {
            ++effects;
            return e.CreateObject("Chips");
        };
        pick->unbreakableHitEffect = [this](Engine& e) -> SceneObject& {
            effects += 100;
            return e.CreateObject("Sparks");
        };
        block = &MakeBlock(10, 2, 0.0f, {0, 0, 6});
        block->myID = 2;
        // The block stands at a depth of 6 and its face half a unit nearer, which gives the 5.5
        // expected of the burst.
        block->blockFace->GetTransform().SetLocalPosition({0, 0, -0.5f});
        pick->SetActive(true);
        Frames(1);
    }
};

TEST_F(PickAxeTest, ASwingStrikesAfterItsTimeAndTheNextIsTakenOnlyAfterTheDelay) {
    ASSERT_TRUE(pick->IsReadyToHit());
    pick->HitBlock(*block);
    EXPECT_FALSE(pick->IsReadyToHit());
    int frames = 0;
    // The limit of 60 frames ends the loop if the strike never comes; the checks after it then
    // fail.
    while (block->currentLives == 10 && frames < 60) {
        pick->HitBlock(*block);  // ignored during the swing
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.5f, 1.5f * kFrame);
    EXPECT_EQ(block->currentLives, 9);
    EXPECT_EQ(effects, 1);
    EXPECT_FALSE(pick->isHittingUpdate);
    EXPECT_FALSE(pick->IsReadyToHit()) << "the delay after the strike";
    // A tap during the delay must be dropped and not kept for later. A kept one would start a
    // swing when the delay ends, and the pick would not be ready 0.3 s after the strike.
    pick->HitBlock(*block);
    Seconds(0.2f);
    EXPECT_FALSE(pick->IsReadyToHit());
    Seconds(0.1f);
    EXPECT_TRUE(pick->IsReadyToHit());
    EXPECT_EQ(block->currentLives, 9) << "taps during the swing and the delay were ignored";
}

TEST_F(PickAxeTest, APausedSwingFreezesWhereItIsAndGoesOnAfterwards) {
    pick->HitBlock(*block);
    Frames(5);
    const glm::vec3 at = pick->myPivot->LocalPosition();
    night->isPaused = true;
    // Four times the length of the swing, so a swing that ignored the pause would have struck by
    // now. The 0.5 s afterwards is a whole swing and therefore covers whatever was left.
    Seconds(2.0f);
    EXPECT_EQ(pick->myPivot->LocalPosition(), at);
    EXPECT_EQ(block->currentLives, 10);
    night->isPaused = false;
    Seconds(0.5f);
    EXPECT_EQ(block->currentLives, 9);
}

TEST_F(PickAxeTest, PuttingThePickAwayMidSwingDropsTheStrike) {
    pick->HitBlock(*block);
    Frames(5);
    pick->SetActive(false);
    EXPECT_EQ(pick->GetTransform().GetParent(), nullptr);
    // Long enough for the rest of the swing, so a strike that was only delayed would show.
    Seconds(1.0f);
    EXPECT_EQ(block->currentLives, 10);
    EXPECT_EQ(effects, 0);
    EXPECT_FALSE(pick->IsReadyToHit());
    EXPECT_LT(pick->myPivot->LocalPosition().y, -5.0f) << "it sinks out of view";
}

TEST_F(PickAxeTest, ASwingShorterThanAFrameStrikesAtOnceFromTheCurvesStart) {
    pick->hitSpeed = 0.001f;
    const glm::vec3 rest = pick->myPivot->LocalPosition();
    // No frame runs before the checks: when the swing is shorter than a frame, the strike lands
    // inside this call.
    pick->HitBlock(*block);
    EXPECT_EQ(block->currentLives, 9);
    EXPECT_EQ(pick->myPivot->LocalPosition(), rest) << "the pose at the curve's value of 0";
}

TEST_F(PickAxeTest, TheBurstSitsAtTheDepthOfTheBlocksFaceAndTurnsToTheCamera) {
    pick->hitSpeed = 0.001f;
    pick->HitBlock(*block);
    const SceneObject* chips = engine->scene.Find("Chips");
    ASSERT_NE(chips, nullptr);
    const glm::vec3 head = pick->hitPivot->Position();
    EXPECT_FLOAT_EQ(chips->GetTransform().Position().x, head.x);
    EXPECT_FLOAT_EQ(chips->GetTransform().Position().y, head.y);
    EXPECT_FLOAT_EQ(chips->GetTransform().Position().z, 5.5f);
    // The camera stands at the origin, so the direction to it is simply the head's position
    // reversed. A dot product above 0.999 allows less than 3 degrees of error.
    const glm::vec3 toCamera = glm::normalize(-head);
    EXPECT_GT(glm::dot(chips->GetTransform().Forward(), toCamera), 0.999f);
    block->isBreakable = false;
    // Outlasts the delay of 0.25 s after the first strike; otherwise the second tap would be
    // ignored.
    Seconds(0.5f);
    pick->HitBlock(*block);
    EXPECT_EQ(effects, 101) << "sparks off an unbreakable block";
}

// A bomb with its five digit texts and its sound.
class BombTest : public RockFaceTest {
protected:
    BombController* bomb = nullptr;
    std::array<TextMesh*, 5> texts{};

    // A new bomb whose clock starts with this many seconds at its first frame (run here).
    void Start(int seconds) {
        SceneObject& object = engine->CreateObject("Bomb");
        object.GetTransform().SetPosition({1, 0, 2});
        bomb = &object.AddComponent<BombController>();
        // The loop variable is a reference to the pointer, so the array itself is filled. Its
        // order is the display from left to right: 125 seconds reads 0, 2, separator, 0, 5.
        for (TextMesh*& text : texts) {
            text = &engine->CreateObject("Digit", &object.GetTransform()).AddComponent<TextMesh>();
        }
        bomb->myTextMinF = texts[0];
        bomb->myTextMinS = texts[1];
        bomb->myTextSeparator = texts[2];
        bomb->myTextSecF = texts[3];
        bomb->myTextSecS = texts[4];
        bomb->myRenderers.emplace_back(&object.AddComponent<MeshRenderer>());
        AudioSource& audio = object.AddComponent<AudioSource>();
        audio.playOnAwake = false;
        audio.clip = NamedClip("blast");
        bomb->myAudio = &audio;
        bomb->bombExplosion = [](Engine& e) -> SceneObject& { return e.CreateObject("Blast"); };
        // Has to be set before the frame below, as that frame already takes the first second when
        // the night is running.
        bomb->bombTimer = seconds;
        Frames(1);
    }
    std::string Display() const {
        return texts[0]->text + texts[1]->text + texts[2]->text + texts[3]->text + texts[4]->text;
    }
};

// 125 seconds are 2 minutes and 5 seconds. 3725 seconds are one hour more and show the same
// digits, because the minutes start over at 60.
TEST_F(BombTest, TheDisplayShowsMinutesAndSecondsWithABlinkingSeparator) {
    struct Case {
        int seconds;
        const char* blank;
        const char* shown;
    };
    const Case cases[] = {
        {125, "02 05", "02:05"}, {3725, "02 05", "02:05"},  // hours are not shown
        {9, "00 09", "00:09"},   {600, "10 00", "10:00"},  {59 * 60 + 59, "59 59", "59:59"},
    };
    for (const Case& c : cases) {
        night->labels.clear();
        // The first second is taken at once, and the separator starts blank.
        Start(c.seconds + 1);
        EXPECT_EQ(bomb->bombTimer, c.seconds);
        EXPECT_EQ(Display(), c.blank) << c.seconds;
        // Just over half a second, enough for one change of the separator. That makes two labels
        // in all, the blank one and the one with the colon.
        Frames(16);
        EXPECT_EQ(Display(), c.shown) << c.seconds;
        ASSERT_EQ(night->labels.size(), 2u) << c.seconds;
        EXPECT_EQ(night->labels[0], c.blank);
        EXPECT_EQ(night->labels[1], c.shown);
        // An old bomb left in the scene would go on ticking and add its own labels to the list of
        // the next case.
        engine->Destroy(bomb->GetGameObject());
        Frames(1);
    }
}

TEST_F(BombTest, TheClockStandsWhilePausedOrBeforeTheNightRuns) {
    // Set before Start, whose own frame would otherwise take the first second.
    night->isGame = false;
    Start(30);
    Seconds(3.0f);
    EXPECT_EQ(bomb->bombTimer, 30);
    EXPECT_TRUE(night->labels.empty());
    night->isGame = true;
    Frames(1);
    EXPECT_EQ(bomb->bombTimer, 29) << "the first second is taken at once";
    night->isPaused = true;
    const size_t shown = night->labels.size();
    Seconds(3.0f);
    EXPECT_EQ(bomb->bombTimer, 29);
    EXPECT_EQ(night->labels.size(), shown);
    night->isPaused = false;
    Seconds(2.0f);
    EXPECT_EQ(bomb->bombTimer, 27);
}

// A start at 3 shows 2 on the first frame, 1 after one second and 0 after two. The blast comes a
// full second after the 0, so the whole takes 3 seconds.
TEST_F(BombTest, AtZeroTheBombGoesOffOnceASecondLaterAndTheDisplayStopsAtZero) {
    Start(3);
    std::vector<std::string> eachSecond;
    int frames = 0;
    while (night->explosions.empty() && frames < 300) {
        Frames(1);
        ++frames;
        if (frames % 30 == 15) {
            // Between two half-second steps the label and the digits say the same.
            ASSERT_FALSE(night->labels.empty());
            EXPECT_EQ(night->labels.back(), Display()) << "at frame " << frames;
        }
    }
    ASSERT_EQ(night->explosions.size(), 1u);
    EXPECT_FALSE(night->explosions[0]);
    EXPECT_NEAR(frames * kFrame, 3.0f, 2.0f * kFrame) << "3 s after the night ran";
    // The text from the fourth character on is the seconds, whether the separator is blank or not.
    EXPECT_EQ(night->labels.back().substr(3), "00");
    EXPECT_EQ(Plays("blast"), 1);
    EXPECT_NE(engine->scene.Find("Blast"), nullptr);
    EXPECT_FALSE(bomb->myRenderers[0]->IsEnabled());
    for (TextMesh* text : texts) EXPECT_FALSE(text->IsEnabled());
    const size_t shown = night->labels.size();
    Seconds(5.0f);
    EXPECT_EQ(night->explosions.size(), 1u) << "the night hears of it exactly once";
    EXPECT_EQ(night->labels.size(), shown) << "the last time shown stays";
}

TEST_F(BombTest, ABlastAsAScaresEffectHidesTheBombLikeARealOne) {
    Start(100);
    // Almost the whole clock is still left, so the blast can only come from this call. The flag is
    // passed on to the night, but the bomb hides and sounds as in a real blast.
    bomb->Explode(true);
    ASSERT_EQ(night->explosions.size(), 1u);
    EXPECT_TRUE(night->explosions[0]);
    EXPECT_FALSE(bomb->isActive);
    EXPECT_FALSE(bomb->myRenderers[0]->IsEnabled());
    EXPECT_EQ(Plays("blast"), 1);
}

TEST_F(BombTest, ASetBombGlidesBeforeTheRockAndStaysThereWithItsDigitsShown) {
    SceneObject& cameraObject = engine->CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0, 1.5f, 0});
    SceneObject& mount = engine->CreateObject("Mount", &cameraObject.GetTransform());
    SceneObject& faceObject = engine->CreateObject("RockFace");
    BlockController& face = faceObject.AddComponent<BlockController>();
    night->blocks = &face;
    Start(100);
    bomb->cameraPivot = &mount.GetTransform();
    // Written after Start has run a frame with the new face in the scene. From this first slot the
    // bomb's expected place is one unit to the right, 0.25 higher and at the same depth: (0, 2.25,
    // 8).
    face.blockPositions[0] = {-1, 2, 8};
    bomb->SetActive(true);
    EXPECT_EQ(bomb->GetTransform().GetParent(), &mount.GetTransform());
    for (TextMesh* text : texts) EXPECT_TRUE(text->IsEnabled());
    bomb->SetBomb();
    EXPECT_TRUE(bomb->IsSet());
    EXPECT_EQ(bomb->GetTransform().GetParent(), nullptr);
    EXPECT_NEAR(glm::distance(bomb->bombSetPosition, glm::vec3(0, 2.25f, 8)), 0.0f, 1e-3f);
    Seconds(3.5f);
    EXPECT_LT(glm::distance(bomb->GetTransform().Position(), bomb->bombSetPosition), 0.01f);
    // Once set, the bomb no longer follows the player's hand: putting it away must neither move it
    // nor hide its digits.
    bomb->SetActive(false);
    Seconds(1.0f);
    EXPECT_LT(glm::distance(bomb->GetTransform().Position(), bomb->bombSetPosition), 0.01f);
    for (TextMesh* text : texts) EXPECT_TRUE(text->IsEnabled());
}

}  // namespace
}  // namespace gk::test
