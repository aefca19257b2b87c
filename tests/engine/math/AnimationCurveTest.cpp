/*
 * Checks keyframe curves by building them from small key lists and comparing sampled values with
 * results worked out by hand. Keys are written as time, value, incoming tangent, outgoing tangent
 * and an optional mode, and the tests cover cubic, straight and stepped segments as well as times
 * outside the keys. Later tests edit a curve after it is built and sample it again, because a
 * change to one key can alter the segments on both sides of it.
 */
#include "engine/math/AnimationCurve.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace gk {
namespace {

// Suits values of a few units; the cubic test reaches larger values and uses a wider margin of its
// own.
constexpr float kEps = 1e-5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Sample {
    float time, value;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        EXPECT_NEAR(curve.Evaluate(s.time), s.value, kEps) << "at time " << s.time;
    }
}

// A cubic, and its slope: keys taken from it must reproduce it exactly between them.
float Cubic(float t) {
    return t * t * t - 2.0f * t + 1.0f;
}
float CubicSlope(float t) {
    return 3.0f * t * t - 2.0f;
}
// The slope goes in as both incoming and outgoing tangent, so neighbouring segments join without a
// kink.
Keyframe CubicKey(float t) {
    return {t, Cubic(t), CubicSlope(t), CubicSlope(t)};
}

TEST(AnimationCurve, HermiteSegmentHasTheKnownMiddleValues) {
    // Tangents are slopes per unit of time, so this segment of length 2 scales the outgoing 2 to
    // 4. Half way, that adds 0.125 * 4 = 0.5 to the 0.5 * 4 = 2 from the end value, which gives
    // 2.5.
    AnimationCurve curve({{0, 0, 0, 2}, {2, 4, 0, 0}});
    ExpectSamples(curve, {{0, 0}, {0.5f, 1.1875f}, {1, 2.5f}, {2, 4}});

    // Flat tangents: the classic ease, symmetric about the middle.
    AnimationCurve ease = AnimationCurve::EaseInOut(1, 2, 3, 6);
    ExpectSamples(ease, {{1, 2}, {1.5f, 2.625f}, {2, 4}, {2.5f, 5.375f}, {3, 6}});
}

TEST(AnimationCurve, KeysWithACubicsSlopesReproduceTheCubic) {
    // The gaps between keys differ on purpose: with gaps of 1, a missing scale by segment length
    // would go unnoticed.
    AnimationCurve curve({CubicKey(-1), CubicKey(0.5f), CubicKey(1), CubicKey(2.5f), CubicKey(4)});
    // 0.125 is exact in binary, so t meets the keys exactly and the last pass samples the end key
    // at 4.
    for (float t = -1.0f; t <= 4.0f; t += 0.125f) {
        EXPECT_NEAR(curve.Evaluate(t), Cubic(t), 1e-3f) << "at time " << t;
    }
}

TEST(AnimationCurve, LinearRunsStraightBetweenKeys) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4),
                  {{0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}});
    ExpectSamples(AnimationCurve::Linear(1, 10, 3, 0), {{1, 10}, {2, 5}, {2.5f, 2.5f}});

    // Linear keys aim their tangents at each neighbour: a broken line, straight on every piece.
    AnimationCurve zigzag({{0, 0, 0, 0, TangentMode::Linear},
                           {1, 2, 0, 0, TangentMode::Linear},
                           {3, 0, 0, 0, TangentMode::Linear}});
    ExpectSamples(zigzag, {{0.5f, 1}, {1, 2}, {1.5f, 1.5f}, {2, 1}, {2.5f, 0.5f}});
    // The slope to each side comes from the neighbour: (2 - 0) / (1 - 0) = 2 coming in and (0 - 2)
    // / (3 - 1) = -1 going out. The tangents given as 0 are replaced.
    EXPECT_FLOAT_EQ(zigzag.keys()[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(zigzag.keys()[1].outTangent, -1.0f);
    EXPECT_FLOAT_EQ(zigzag.keys()[0].inTangent, 2.0f);  // an end key carries its line on
    EXPECT_FLOAT_EQ(zigzag.keys()[2].outTangent, -1.0f);
}

TEST(AnimationCurve, ConstantKeysHoldTheirValueUntilTheNextKey) {
    // Only the first key is stepped. The one at 1 still eases towards the next, so 1.5 gives 4,
    // half way from 5 to 3.
    AnimationCurve steps({{0, 1, 0, 0, TangentMode::Constant}, {1, 5}, {2, 3}});
    ExpectSamples(steps, {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 5}, {1.5f, 4}, {2, 3}});

    // An infinite tangent on either side of a segment makes the same step.
    ExpectSamples(AnimationCurve({{0, 1, 0, kInfinity}, {1, 5}}), {{0.5f, 1}, {1, 5}});
    ExpectSamples(AnimationCurve({{0, 1}, {1, 5, kInfinity, 0}}), {{0.5f, 1}, {1, 5}});
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
    AnimationCurve curve = AnimationCurve::EaseInOut(1, 2, 3, 6);
    ExpectSamples(curve, {{0, 2}, {-100, 2}, {3.5f, 6}, {1e6f, 6}});
    // NaN fails every ordered comparison, so a key search could run astray; the first key's value
    // is the defined answer.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 2.0f);

    ExpectSamples(AnimationCurve::Constant(0, 2, 3.5f),
                  {{-1, 3.5f}, {0, 3.5f}, {1, 3.5f}, {5, 3.5f}});
}

TEST(AnimationCurve, OneKeyIsFlatAndNoKeysIsZero) {
    // The tangents of 3 must not tilt the curve, since a lone key has no segment for them to
    // shape.
    AnimationCurve single({{1, 7, 3, 3}});
    ExpectSamples(single, {{-5, 7}, {1, 7}, {9, 7}});
    EXPECT_EQ(single.FirstTime(), 1.0f);
    EXPECT_EQ(single.LastTime(), 1.0f);

    AnimationCurve empty;
    ExpectSamples(empty, {{-1, 0}, {0, 0}, {3, 0}});
    EXPECT_EQ(empty.length(), 0u);
    EXPECT_EQ(empty.FirstTime(), 0.0f);
    EXPECT_EQ(empty.LastTime(), 0.0f);
}

TEST(AnimationCurve, KeysAreSortedByTimeAndATimeHoldsOneKey) {
    AnimationCurve curve({{2, 1}, {0, 0}, {1, 5}, {0, 8}});  // the later of two keys at 0 wins
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[0].value, 8.0f);
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    EXPECT_EQ(curve.FirstTime(), 0.0f);
    EXPECT_EQ(curve.LastTime(), 2.0f);
    EXPECT_EQ(curve.Duration(), 2.0f);

    AnimationCurve added;
    // AddKey returns the index where the key ends up. The key at 0 goes in front of the one at 2,
    // so both calls give 0, and indices obtained earlier may shift.
    EXPECT_EQ(added.AddKey(2, 1), 0);
    EXPECT_EQ(added.AddKey(0, 0), 0);
    EXPECT_EQ(added.AddKey(1, 5), 1);
    EXPECT_EQ(added.AddKey(1, 9), 1);  // replaces the key at 1
    ASSERT_EQ(added.length(), 3u);
    EXPECT_EQ(added.Evaluate(1), 9.0f);
}

TEST(AnimationCurve, EditingKeysRefitsLinearNeighbours) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
    // Both end keys must re-aim at the new one. With their old slope of 1 the curve would bend,
    // and 0.5 would not give 2.5, half way from 0 to 5.
    curve.AddKey({1, 5, 0, 0, TangentMode::Linear});
    ExpectSamples(curve, {{0.5f, 2.5f}, {1, 5}, {1.5f, 3.5f}});

    curve.RemoveKey(1);
    ExpectSamples(curve, {{0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}});
}

TEST(AnimationCurve, TangentModeCanChangeAfterwards) {
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    curve.SetTangentMode(0, TangentMode::Constant);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    // The flat tangents have to outlive the spell in Constant mode for the ease to come back.
    curve.SetTangentMode(0, TangentMode::Free);  // back to the flat ease, not a step
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, kEps);
    curve.SetTangentMode(0, TangentMode::Linear);
    curve.SetTangentMode(1, TangentMode::Linear);
    // Sampled at a quarter because the flat ease gives 0.15625 there, while at the middle line and
    // ease are both 0.5.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.25f, kEps);
}

}  // namespace
}  // namespace gk
