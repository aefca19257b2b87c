// A clip that stands for a sound still being made: nothing is asked of the maker until the sound
// is first read, which then plays as the made clip would; a maker that makes nothing leaves a
// silent clip and one logged line.
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioFixture.h"

namespace gk::test {
namespace {

using ::testing::FloatNear;

TEST_F(AudioTest, LaterClipIsMadeWhenFirstPlayedAndPlaysAsTheMadeOne) {
    int made = 0;
    const auto later = AudioClip::Later("wind", [&made] {
        ++made;
        return LevelClip(2.0f, 0.25f);
    });
    AudioSource& source = MakeSource(later);
    EXPECT_EQ(made, 0) << "given to a source, not yet heard";
    EXPECT_FALSE(later->IsMade());
    source.loop = true;
    source.Play();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(later->IsMade());
    EXPECT_EQ(later->name, "wind");
    EXPECT_DOUBLE_EQ(later->Length(), 2.0);
    EXPECT_EQ(later->Frequency(), 1000);
    EXPECT_FLOAT_EQ(later->Sample(10), 0.25f);
    Frames(25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_THAT(source.GetTime(), FloatNear(0.5f, 1e-4f)) << "2.5 s into a 2 s loop";
    (void)later->Samples();
    EXPECT_EQ(made, 1) << "made once";
}

TEST_F(AudioTest, LaterClipKeepsItsOwnIdAndAMakerOfNothingLeavesItSilent) {
    const auto first = AudioClip::Later("a", [] { return LevelClip(1.0f); });
    const auto second = AudioClip::Later("b", [] { return nullptr; });
    EXPECT_NE(first->Id(), second->Id());
    {
        LogCapture log;
        EXPECT_EQ(second->Samples(), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("'b'")) << log.Lines()[0];
    }
    AudioSource& source = MakeSource(second);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "nothing to play";
}

}  // namespace
}  // namespace gk::test
