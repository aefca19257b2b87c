// The night's assets are made aside while the scene is built: the textures are there when asked
// for, and every sound, once heard, is the very sound its seed makes in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/content/NightAssets.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

// Compares the clips held by NightAssets with clips generated on the spot, down to their sample
// data. The test empties the store, gets the assets for a default tuning and hands over pairs of
// clips. A different length ends only that one comparison, as ASSERT returns from the helper and
// not from the test.
void ExpectSameSound(const AudioClip& heard, const AudioClip& made, const std::string& what) {
    ASSERT_EQ(heard.Samples(), made.Samples()) << what;
    EXPECT_EQ(heard.Channels(), made.Channels()) << what;
    EXPECT_EQ(heard.Frequency(), made.Frequency()) << what;
    EXPECT_EQ(heard.FloatData(), made.FloatData()) << what;
    EXPECT_EQ(heard.Int16Data(), made.Int16Data()) << what;
}

TEST(NightAssetsTest, SoundsMadeAsideAreTheSoundsTheirSeedsMake) {
    NightAssets::Clear();
    const NightSceneTuning tuning;
    const NightAssets& assets = NightAssets::Get(tuning);
    for (const auto& texture : {assets.rock, assets.mud, assets.wood, assets.rust, assets.cloth}) {
        ASSERT_NE(texture, nullptr);
        EXPECT_GT(texture->Width(), 0) << "a texture is made by the time Get returns";
    }
    const auto loops = TorchFireLoops(4);
    // The counts are asserted first because the loop below indexes all three lists up to 3.
    ASSERT_EQ(assets.fireLoops.size(), 4u);
    ASSERT_EQ(assets.fireIgnites.size(), 4u);
    ASSERT_EQ(assets.fireExtinguishes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ExpectSameSound(*assets.fireLoops[i], *loops[i], "fire loop " + std::to_string(i));
        // Each torch's seed is the base plus its index, so the ignite sounds run from 0x16A1 to
        // 0x16A4.
        ExpectSameSound(*assets.fireIgnites[i], *FireIgnite(0x16A1 + i), "ignite");
        ExpectSameSound(*assets.fireExtinguishes[i], *FireExtinguish(0xF1E5 + i), "extinguish");
    }
    ExpectSameSound(*assets.gust, *GustHowl(), "gust");
    ExpectSameSound(*assets.draught, *WindDraughtLoop(), "draught");
    ExpectSameSound(*assets.heartbeat, *Heartbeat(58.0f), "heartbeat");
    ExpectSameSound(*assets.engineWhine, *EngineWhineLoop(), "whine");
    EXPECT_EQ(&NightAssets::Get(tuning), &assets) << "made once per run";
    // The reference taken above points into the store, so clearing comes last.
    NightAssets::Clear();
}

}  // namespace
}  // namespace gk::content
