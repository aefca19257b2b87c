// The rock face, the pickaxe and the bomb as the night scene builds them: six blocks of their own
// look in two rows, templates that make the same slot's block again, a knuckle of iron-hard
// stone by every layer there is to dig, the tools on their camera mounts, the dig's sounds.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/content/DigSounds.h"
#include "game/content/NightRecords.h"
#include "game/machinery/BlockController.h"
#include "game/machinery/BombController.h"
#include "game/machinery/PickAxe.h"
#include "tests/game/content/NightSceneParts.h"

namespace gk::test {
namespace {

// Holds only a headless engine and a default tuning. Each test builds the scene itself from these
// two through NightSceneParts, so a test can change the tuning before anything is made from it.
class RockFaceSceneTest : public ::testing::Test {
protected:
    RockFaceSceneTest() : engine(std::make_unique<HeadlessPlatform>(HeadlessOptions{})) {}
    Engine engine;
    content::NightSceneTuning tuning;
};

TEST_F(RockFaceSceneTest, SixBlocksInTwoRowsEachSlotOfItsOwnLookAndItsTemplateMakesItAgain) {
    const NightSceneParts parts(engine, tuning);
    auto& face = *dynamic_cast<BlockController*>(parts.game.blockController.Get());
    // Collects textures by address, not by pixels. Two slots drawing the same texture object would
    // collapse into one entry, and the count after the loop would fall below six.
    std::set<const Texture*> faces;
    for (int slot = 0; slot < 6; ++slot) {
        const Block& block = *face.activeBlocks[static_cast<size_t>(slot)];
        EXPECT_EQ(block.myID, slot);
        EXPECT_TRUE(block.isBreakable);
        EXPECT_EQ(block.GetGameObject().name, "Block" + std::to_string(slot));
        EXPECT_EQ(block.GetGameObject().layer, SceneObject::kTappableLayer);
        EXPECT_TRUE(block.blockFace && block.blockFaceCracks && block.blockFaceCracksSmall &&
                    block.critCanvasGO && block.brokenEffect && block.myAudio);
        EXPECT_GE(block.breakableHitClips.size(), 3u) << "strikes pick from several blows";
        EXPECT_NE(block.unbreakableHitClip, nullptr);
        // A block with no boxes would pass the kinematic loop below without a single check.
        // Non-empty here and equal in number on the next line mean that the loop sees at least one
        // body.
        EXPECT_FALSE(block.myBoxes.empty());
        EXPECT_EQ(block.myBoxes.size(), block.myBoxesRigidbody.size());
        for (const Handle<Rigidbody>& body : block.myBoxesRigidbody) EXPECT_TRUE(body->isKinematic);
        faces.insert(block.blockFace->DrawnMaterial()->MainTexture().get());
        // Upper row above the lower, left to right.
        const glm::vec3 at = block.GetTransform().Position();
        // Slots 0 to 2 are the upper row, each compared with the slot three further on, which sits
        // below it: 0 with 3, 1 with 4, 2 with 5.
        if (slot < 3) {
            EXPECT_GT(
                at.y,
                face.activeBlocks[static_cast<size_t>(slot + 3)]->GetTransform().Position().y);
        }
        // Slots 0 and 3 begin a row and have no left neighbour. Without this test slot 3 would be
        // compared with slot 2, the right end of the other row.
        if (slot % 3 > 0) {
            EXPECT_GT(
                at.x,
                face.activeBlocks[static_cast<size_t>(slot - 1)]->GetTransform().Position().x);
        }
        // The copy must carry the same name, with no suffix added by instantiation, and the same
        // ID, so that a block made later from the template still belongs to its slot.
        SceneObject& again = engine.Instantiate(face.blockTemplates[static_cast<size_t>(slot)]);
        EXPECT_EQ(again.name, block.GetGameObject().name);
        EXPECT_EQ(again.GetComponent<Block>()->myID, slot);
    }
    EXPECT_EQ(faces.size(), 6u) << "every slot's stone is hewn its own way";
    EXPECT_EQ(face.blockOffsetUp.z, tuning.digPointSpacing) << "a layer per step of the dig path";
}

TEST_F(RockFaceSceneTest, EveryLayerANightDigsHasAKnuckleThatOnlyRings) {
    // Finds the largest quota of any night. The check below rounds up to whole layers of six and
    // adds one: a quota of 12 gives 17 / 6 = 2, plus 1 is 3 layers, while 13 gives 18 / 6 = 3,
    // plus 1 is 4.
    int most = 0;
    for (const NightSettings& night : content::NightRecords())
        most = std::max(most, night.totalBlocks);
    // The layers the largest quota clears, and the one the bomb is set against.
    EXPECT_GE(tuning.digLayers, (most + 5) / 6 + 1);
    const NightSceneParts parts(engine, tuning);
    for (int layer = 0; layer < tuning.digLayers; ++layer) {
        // The knuckles are found by name, one for each layer counted from 0, so renaming them or
        // numbering them from 1 in the scene breaks this lookup.
        const Block* knuckle =
            parts.Named("IronStone" + std::to_string(layer)).GetComponent<Block>();
        ASSERT_NE(knuckle, nullptr);
        // Unbreakable, yet on the same tappable layer as the ordinary blocks. That is why it needs
        // a hit clip for unbreakable stone, while no crack faces or break effect are asked of it.
        EXPECT_FALSE(knuckle->isBreakable);
        EXPECT_EQ(knuckle->GetGameObject().layer, SceneObject::kTappableLayer);
        EXPECT_TRUE(knuckle->myAudio && knuckle->unbreakableHitClip && knuckle->blockFace);
    }
}

TEST_F(RockFaceSceneTest, ThePickAndTheBombHangOnTheCameraAndTheNightIsJoinedToThem) {
    const NightSceneParts parts(engine, tuning);
    const Game& g = parts.game;
    // The game holds the tools through more general handles, so the casts also prove which
    // concrete types the scene put there. The assertion below stops the test before a null result
    // is used.
    auto* pick = dynamic_cast<const PickAxe*>(g.pickAxe.Get());
    auto* bomb = dynamic_cast<const BombController*>(g.bombController.Get());
    ASSERT_TRUE(pick && bomb);
    const Transform& camera = parts.MainCamera().GetTransform();
    // Compares addresses: the pivot must be a direct child of the main camera's own transform. A
    // pivot hung on an object in between would fail, even if it moved with the camera.
    EXPECT_EQ(pick->cameraPivot->GetParent(), &camera);
    EXPECT_EQ(bomb->cameraPivot->GetParent(), &camera);
    EXPECT_TRUE(pick->myPivot && pick->hitPivot && pick->breakableHitEffect &&
                pick->unbreakableHitEffect);
    EXPECT_TRUE(bomb->myTextMinF && bomb->myTextMinS && bomb->myTextSeparator && bomb->myTextSecF &&
                bomb->myTextSecS && bomb->myAudio && bomb->tickAudio && bomb->bombExplosion);
    EXPECT_FALSE(bomb->myRenderers.empty());
    EXPECT_FALSE(bomb->myTextSecS->IsEnabled()) << "its digits show once it is in hand";
    // Each slot's strike brings the point's tip onto the block's side of the view.
    for (int slot = 0; slot < 6; ++slot) {
        const float x = pick->pivotPositions[static_cast<size_t>(slot)].x;
        // Only the left column is compared with the middle one, slot 0 with 1 and slot 3 with 4.
        // The right column's positions are not checked here.
        if (slot % 3 == 0) {
            EXPECT_LT(x, pick->pivotPositions[static_cast<size_t>(slot + 1)].x);
        }
    }
    EXPECT_EQ(g.GetBlockController(), g.blockController.Get());
}

TEST(DigSoundsTest, EachSoundIsLoudWithoutClippingAndTheSameFromItsSeed) {
    // Copies a clip into a plain vector, so that two clips are compared sample by sample and not
    // by pointer.
    auto samples = [](const AudioClip& clip) {
        std::vector<float> out(static_cast<size_t>(clip.Samples()));
        for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Sample(static_cast<int64_t>(i));
        return out;
    };
    const std::vector<std::shared_ptr<AudioClip>> blows = content::IronOnStoneBlows(4);
    ASSERT_EQ(blows.size(), 4u);
    EXPECT_NE(samples(*blows[0]), samples(*blows[1])) << "several blows, not one";
    // The order matters, since the checks below pick sounds by index: 1 is the clang, 2 the tick
    // and 3 the blast.
    const std::shared_ptr<AudioClip> sounds[] = {content::StoneCrumble(), content::IronClang(),
                                                 content::ClockTick(), content::Blast(), blows[0]};
    for (const auto& clip : sounds) {
        const std::vector<float> s = samples(*clip);
        EXPECT_GT(synth::Peak(s), 0.75f) << clip->name;
        EXPECT_LT(synth::Peak(s), 0.99f) << clip->name;
    }
    // Makes the blast a second time with the same default arguments; any randomness not drawn from
    // the seed would show up as a differing sample.
    EXPECT_EQ(samples(*content::Blast()), samples(*sounds[3]));
    // The tick is short and dry, the blast long; the clang rings on longer than a blow.
    EXPECT_LT(sounds[2]->Length(), 0.2f);
    EXPECT_GT(sounds[3]->Length(), 4.0f);
    EXPECT_GT(sounds[1]->Length(), blows[0]->Length());
}

}  // namespace
}  // namespace gk::test
