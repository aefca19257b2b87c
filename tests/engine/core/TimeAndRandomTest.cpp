// Frame time, the time scale and its cap; the random generator's ranges.
#include <limits>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace gk {
namespace {

TEST(TimeTest, FrameTimeIsCappedAtAThirdOfASecondAndScaled) {
    Time time;
    time.SetTimeScale(0.5f);
    // The 1 s step is capped to 1/3 s and then halved by the scale, giving 1/6 s. Game time adds
    // up that result, while unscaled time takes the full second.
    time.BeginFrame(1.0);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(time.GameTime(), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(time.UnscaledTime(), 1.0f) << "unscaled time keeps real time";
    time.SetTimeScale(0.0f);
    // At scale zero game time stands still at 1/6 s, but the frame is still counted.
    time.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.GameTime(), 1.0f / 6.0f);
    EXPECT_EQ(time.FrameCount(), 2);
    // A negative scale is raised to zero, so game time cannot run backwards.
    time.SetTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.0f);
}

TEST(RandomTest, TheSameSeedReplaysTheSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Range(0.0f, 1.0f);
        EXPECT_EQ(x, b.Range(0.0f, 1.0f));
        // One differing draw is enough, since two seeds may agree on single values by chance.
        differs |= x != c.Range(0.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    Random random(7);
    std::set<int> seen;
    // With 2000 draws over three values, missing one of them is practically impossible, so the set
    // shows both ends of the range.
    for (int i = 0; i < 2000; ++i) seen.insert(random.Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 1), 5);
}

TEST(RandomTest, IntegerRangesNeverOverflowAcrossTheWholeIntRange) {
    Random random(9);
    // The width hi - lo is 2^32 - 1, which does not fit in an int, so it cannot be worked out in
    // plain int arithmetic.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.Range(lo, hi);
        EXPECT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    // A range one wide has a single possible value, here right beside the largest int.
    EXPECT_EQ(random.Range(hi - 1, hi), hi - 1);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(~0ull), 1.0f);
    // Lowering the bits by 2^40 out of 2^64 is a step of 2^-24, the gap between 1 and the float
    // below it. Only the topmost values may round up to 1.
    EXPECT_LT(Random::UnitFromBits(~0ull - (1ull << 40)), 1.0f);
    Random random(11);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, ChanceFollowsThePercentRule) {
    Random random(5);
    int passed = 0;
    for (int i = 0; i < 10000; ++i) passed += random.Chance(25.0f);
    // The spread of such a count is about 43, so 200 leaves ample room, and the fixed seed repeats
    // the same count on each run.
    EXPECT_NEAR(passed, 2500, 200);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(random.Chance(0.0f));
    }
}

TEST(RandomTest, UnitVectorsAndRotationsAreUnit) {
    Random random(3);
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-5f);
        // Points inside the sphere may have any shorter length, so only the upper bound is
        // checked.
        EXPECT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-5f);
        EXPECT_NEAR(glm::length(random.RotationUniform()), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace gk
