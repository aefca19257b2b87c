/*
 * Checks scalar helpers for clamping, blending, wrapping and angles, then the damped spring
 * SmoothDamp in its scalar and vector forms. The scalar helpers are pure functions, so tables of
 * arguments and results suffice, with negative, falling and empty ranges among the rows. The
 * spring keeps its state in the caller's velocity variable, which each call reads and updates, so
 * those tests loop over steps and carry both value and velocity along. Later spring tests reuse
 * first-step numbers from the table of the unlimited run.
 */
#include "engine/math/Mathf.h"

#include <cmath>
#include <limits>
#include <span>
#include <string>

#include <gtest/gtest.h>

namespace gk {
namespace {

constexpr float kEps = 1e-5f;
// Passed as the maximum speed, infinity switches the limit off.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Holds three arguments in call order and the result. What a, b and c mean depends on the function
// under test.
struct Case3 {
    float a, b, c;
    float expected;
};

std::string Trace(const Case3& c) {
    return "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ", " + std::to_string(c.c) +
           ")";
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Mathf, ClampKeepsValuesInsideTheRange) {
    const Case3 cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
    };
    for (const Case3& c : cases) {
        SCOPED_TRACE(Trace(c));
        // Exact comparison is right here, because a clamp returns one of its arguments without
        // computing anything.
        EXPECT_EQ(Clamp(c.a, c.b, c.c), c.expected);
    }
    EXPECT_EQ(Clamp(7, 0, 5), 5);
    EXPECT_EQ(Clamp(-7, 0, 5), 0);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
}

TEST(Mathf, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    const Case3 clamped[] = {
        {0, 10, 0.5f, 5}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.25f, 7.5f}, {-4, 4, 1, 4},
    };
    for (const Case3& c : clamped) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(Lerp(c.a, c.b, c.c), c.expected, kEps);
    }
    // The factor extends the line past either end: from 10 to 0 with 1.5 gives 10 - 10 * 1.5 = -5.
    const Case3 unclamped[] = {
        {0, 10, 0.5f, 5},
        {0, 10, -1, -10},
        {0, 10, 2, 20},
        {10, 0, 1.5f, -5},
    };
    for (const Case3& c : unclamped) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(LerpUnclamped(c.a, c.b, c.c), c.expected, kEps);
    }
}

TEST(Mathf, InverseLerpGivesTheClampedFactor) {
    // In the falling range the factor is (2.5 - 10) / (0 - 10) = 0.75. The empty range would
    // divide 0 by 0, so 0 has to be returned without dividing.
    const Case3 cases[] = {
        {0, 10, 5, 0.5f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {10, 0, 2.5f, 0.75f},  // a falling range
        {3, 3, 3, 0},  // an empty range has no factor
    };
    for (const Case3& c : cases) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(InverseLerp(c.a, c.b, c.c), c.expected, kEps);
    }
}

TEST(Mathf, SmoothStepEasesBetweenTheEnds) {
    // The factor is clamped and then eased as t * t * (3 - 2 * t): 0.25 becomes 0.0625 * 2.5 =
    // 0.15625, which is 1.5625 of 10.
    const Case3 cases[] = {
        {0, 10, 0, 0},  {0, 10, 0.25f, 1.5625f}, {0, 10, 0.5f, 5}, {0, 10, 0.75f, 8.4375f},
        {0, 10, 1, 10}, {0, 10, -1, 0},          {0, 10, 3, 10},   {10, 20, 0.5f, 15},
    };
    for (const Case3& c : cases) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(SmoothStep(c.a, c.b, c.c), c.expected, kEps);
    }
}

TEST(Mathf, RepeatWrapsNegativesAndExactMultiplesIntoRange) {
    struct Case {
        float t, length, expected;
    };
    // Results lie from 0 up to but not including the length. For -4.5 in 3 the answer is 1.5,
    // where fmod would keep the sign and give -1.5.
    const Case cases[] = {
        {0, 3, 0},       {2, 3, 2},          {5, 3, 2},     {3, 3, 0},
        {6, 3, 0},       {-1, 3, 2},         {-3, 3, 0},    {-4.5f, 3, 1.5f},
        {7.5f, 2.5f, 0}, {-0.25f, 1, 0.75f}, {720, 360, 0}, {-90, 360, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " in " + std::to_string(c.length));
        EXPECT_NEAR(Repeat(c.t, c.length), c.expected, kEps);
    }
    // A hair below zero must not come back as the length itself.
    float r = Repeat(-1e-7f, 360.0f);
    // Adding 360 to -1e-7 rounds to exactly 360 in float, since neighbouring floats there are
    // about 3e-5 apart. Wrapping by plain subtraction would therefore break the upper bound
    // checked next.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(Mathf, PingPongIsATriangleWave) {
    struct Case {
        float t, length, expected;
    };
    // The wave repeats every two lengths: with length 2, a t of 3 is one past the peak and gives 2
    // - 1 = 1. Negative t mirrors positive t.
    const Case cases[] = {
        {0, 2, 0},  {1, 2, 1},  {2, 2, 2},  {3, 2, 1},          {4, 2, 0},       {5, 2, 1},
        {-1, 2, 1}, {-2, 2, 2}, {-4, 2, 0}, {0.6f, 0.4f, 0.2f}, {0.8f, 0.4f, 0}, {8.5f, 2, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " over " + std::to_string(c.length));
        EXPECT_NEAR(PingPong(c.t, c.length), c.expected, kEps);
    }
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    // Negative zero equals zero in a comparison but has its sign bit set, so a test of that bit
    // would give -1.
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(3.5f), 1.0f);
    EXPECT_EQ(Sign(-0.001f), -1.0f);
}

TEST(Mathf, ApproximatelyAllowsRoundingButNotRealDifferences) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    // A fixed margin would fail here: floats near a million are 0.0625 apart, so 0.5 is only a few
    // rounding steps.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));  // relative to the size
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 10.0f));
}

TEST(Mathf, MoveTowardsStepsAtMostMaxDeltaAndNeverPasses) {
    // The step is a size without direction: from 10 to 0 by 3 gives 7, and a step of 20 over a
    // distance of 10 lands on the target.
    const Case3 cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {-2, -8, 1.5f, -3.5f},
    };
    for (const Case3& c : cases) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(MoveTowards(c.a, c.b, c.c), c.expected, kEps);
    }
}

TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, expected;
    };
    // Results lie above -180 and up to 180, so an exact half turn comes out as +180 whichever way
    // it is asked. From -350 to 350 the raw 700 wraps to 340, which is shorter as -20.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 90, 90},   {0, 270, -90},  {0, 180, 180},
        {0, -180, 180}, {0, 540, 180}, {720, 10, 10}, {30, -30, -60}, {-350, 350, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
}

TEST(Mathf, LerpAngleTurnsTheShortWayAcrossTheWrap) {
    // The result counts on from the first angle and is not wrapped: 350 plus the full turn of 20
    // gives 370, not 10. Callers that need 0 to 360 have to wrap it themselves.
    const Case3 cases[] = {
        {350, 10, 0, 350},  {350, 10, 0.25f, 355}, {350, 10, 0.5f, 360}, {350, 10, 1, 370},
        {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45},     {0, 90, 2, 90},       {0, 270, 0.5f, -45},
    };
    for (const Case3& c : cases) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f);
    }
    // Along the way from 350 to 10 every angle stays within the 20 degrees around 0.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        // Measured with DeltaAngle because the blended angles run past 360; 365 has to count as 5
        // away from 0.
        EXPECT_LE(std::abs(DeltaAngle(0.0f, LerpAngle(350.0f, 10.0f, t))), 10.0f + 1e-4f);
    }
}

TEST(Mathf, MoveTowardsAngleTurnsTheShortWayAndLandsOnTarget) {
    // On arrival the target comes back as it was given: 350 to 10 with a step of 30 is 10, where
    // LerpAngle would give 370.
    const Case3 cases[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 90, 30, 30}, {0, 270, 30, -30},
    };
    for (const Case3& c : cases) {
        SCOPED_TRACE(Trace(c));
        EXPECT_NEAR(MoveTowardsAngle(c.a, c.b, c.c), c.expected, 1e-4f);
    }
}

TEST(Mathf, VectorLerpAndMoveTowards) {
    ExpectNear(Lerp(glm::vec3(0, 0, 0), glm::vec3(2, 4, -6), 0.5f), glm::vec3(1, 2, -3), kEps);
    ExpectNear(Lerp(glm::vec3(0, 0, 0), glm::vec3(2, 4, -6), 1.5f), glm::vec3(2, 4, -6), kEps);
    ExpectNear(Lerp(glm::vec3(1, 1, 1), glm::vec3(2, 4, -6), -1.0f), glm::vec3(1, 1, 1), kEps);

    // The step is measured along the line, not per axis. The distance is 5, so 2.5 goes half way,
    // and the step of 6 below lands on the target.
    ExpectNear(MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2, 0),
               kEps);
    ExpectNear(MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 4, 0), 6.0f), glm::vec3(3, 4, 0), kEps);
    // The distance is zero, so normalizing the direction would divide by zero and give NaN.
    ExpectNear(MoveTowards(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), 1.0f), glm::vec3(1, 2, 3), kEps);
}

// --- SmoothDamp
// -----------------------------------------------------------------------------------

struct SpringStep {
    // Counted from the start of the run, not from the previous row.
    int step;
    float value, velocity;
};

// Runs the spring from 0 towards 10 and checks it against the table after each listed step.
void ExpectSpringSteps(std::span<const SpringStep> steps, float smoothTime, float maxSpeed) {
    // Both persist over the whole run, as SmoothDamp returns the new value and updates velocity in
    // place.
    float value = 0.0f;
    float velocity = 0.0f;
    int done = 0;
    for (const SpringStep& s : steps) {
        // done is not reset between rows, so rows must be in rising order: after step 3, the row
        // for step 5 runs two more calls.
        for (; done < s.step; ++done) {
            value = SmoothDamp(value, 10.0f, velocity, smoothTime, maxSpeed, 0.1f);
        }
        SCOPED_TRACE("step " + std::to_string(s.step));
        EXPECT_NEAR(value, s.value, 1e-4f);
        EXPECT_NEAR(velocity, s.velocity, 1e-4f);
    }
}

TEST(SmoothDamp, MatchesTheSpringStepByStep) {
    // These numbers pin down the step formula itself, not just the ideal curve. After 0.1 seconds
    // the exact curve gives 10 - 12 * e^(-0.2) = 0.1752, while the first row has 0.172634.
    const SpringStep steps[] = {
        {1, 0.172634f, 3.275789f},  {2, 0.610558f, 5.365396f},  {3, 1.212049f, 6.590963f},
        {5, 2.632682f, 7.367318f},  {10, 5.929197f, 5.427737f}, {20, 9.079365f, 1.473017f},
        {30, 9.825106f, 0.299818f},
    };
    ExpectSpringSteps(steps, 1.0f, kNoLimit);
}

TEST(SmoothDamp, FollowsTheCriticallyDampedCurve) {
    // x(t) = target - (target - start) * (1 + omega t) e^(-omega t), omega = 2 / smoothTime.
    const float smoothTime = 0.5f;
    // Sixty frames of this length make 2 seconds, so omega t reaches 8 and about 0.03 of the
    // distance of 10 is left.
    const float dt = 1.0f / 30.0f;
    float value = -4.0f;
    float velocity = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        value = SmoothDamp(value, 6.0f, velocity, smoothTime, kNoLimit, dt);
        float wt = 2.0f / smoothTime * frame * dt;
        float expected = 6.0f - 10.0f * (1.0f + wt) * std::exp(-wt);
        // The margin leaves room for the step formula to differ a little from the true exponential
        // while still catching a wrong shape.
        ASSERT_NEAR(value, expected, 0.02f) << "frame " << frame;
    }
}

TEST(SmoothDamp, ConvergesWithoutOvershootFromEitherSide) {
    const float starts[] = {0.0f, 20.0f};
    for (float start : starts) {
        SCOPED_TRACE("from " + std::to_string(start));
        float value = start;
        float velocity = 0.0f;
        float previous = value;
        for (int i = 0; i < 100; ++i) {
            value = SmoothDamp(value, 10.0f, velocity, 0.3f, kNoLimit, 0.1f);
            // Each step moves towards 10 and never beyond it.
            ASSERT_LE(std::abs(10.0f - value), std::abs(10.0f - previous));
            // Both factors have the same sign while the value is on its starting side, so one
            // check serves the starts at 0 and at 20.
            ASSERT_GE((10.0f - value) * (10.0f - start), 0.0f);
            previous = value;
        }
        EXPECT_NEAR(value, 10.0f, 1e-3f);
    }
    // Mirrored start gives the mirrored first step.
    float velocity = 0.0f;
    // Falling from 10 to 0 covers the same distance as the table's first row, so value and
    // velocity change by the same amounts with the sign reversed.
    EXPECT_NEAR(SmoothDamp(10.0f, 0.0f, velocity, 1.0f, kNoLimit, 0.1f), 10.0f - 0.172634f, 1e-4f);
    EXPECT_NEAR(velocity, -3.275789f, 1e-4f);
}

TEST(SmoothDamp, StopsOnTheTargetInsteadOfPassingIt) {
    // At speed 5, a step of 0.1 seconds would cover about 0.5 while only 0.1 remains. The value
    // must stop exactly on the target, with velocity cleared so that the next step does not carry
    // it past.
    float velocity = 5.0f;
    EXPECT_EQ(SmoothDamp(9.9f, 10.0f, velocity, 1.0f, kNoLimit, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A fast start runs up to the target, lands on it, and rests there.
    float value = 0.0f;
    velocity = 100.0f;
    for (int i = 0; i < 10; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 1.0f, kNoLimit, 0.1f);
        ASSERT_LE(value, 10.0f);
    }
    // Exact equality holds because landing assigns the target itself; a spring that merely came
    // close would not pass.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, MaxSpeedLimitsHowFastTheValueMoves) {
    // The limit caps the distance the spring feels at maxSpeed * smoothTime = 2 instead of 10. The
    // first row is therefore a fifth of the unlimited one: 0.172634 / 5 = 0.034527.
    const SpringStep steps[] = {
        {1, 0.034527f, 0.655158f}, {2, 0.122708f, 1.084389f}, {5, 0.553854f, 1.670550f}};
    ExpectSpringSteps(steps, 1.0f, 2.0f);

    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 100; ++i) {
        float before = value;
        value = SmoothDamp(value, 10.0f, velocity, 1.0f, 2.0f, 0.1f);
        // Checks the distance really covered per second, as the stored velocity alone could stay
        // low while the value jumps.
        ASSERT_LE((value - before) / 0.1f, 2.0f);
        ASSERT_LE(velocity, 2.0f);
    }
    // Unlimited, the same spring moves much faster than 2 per second.
    float free = 0.0f;
    float freeVelocity = 0.0f;
    for (int i = 0; i < 5; ++i) free = SmoothDamp(free, 10.0f, freeVelocity, 1.0f, kNoLimit, 0.1f);
    // The unlimited table has a velocity of 7.367318 after five steps, so 7 is a lower bound with
    // some room.
    EXPECT_GT(freeVelocity, 7.0f);
}

TEST(SmoothDamp, NoTimeMeansNoChange) {
    float velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(2.0f, 10.0f, velocity, 1.0f, kNoLimit, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
    // Resting on the target with no elapsed time is the worst case: a velocity computed as
    // distance over time would be 0 / 0.
    velocity = 0.0f;
    EXPECT_EQ(SmoothDamp(10.0f, 10.0f, velocity, 1.0f, kNoLimit, 0.0f), 10.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(SmoothDamp, VectorSpringMovesAlongTheLineLikeTheScalarOne) {
    const glm::vec3 target(6.0f, 0.0f, 8.0f);  // 10 away, direction (0.6, 0, 0.8)
    glm::vec3 position(0.0f);
    glm::vec3 velocity(0.0f);
    float distance = 0.0f;
    float speed = 0.0f;
    // The speed limit of 3 is active here, since the target is 10 away. It has to shorten the
    // whole offset vector; limiting x and z separately would give both 3 and bend the path off the
    // line.
    for (int i = 0; i < 12; ++i) {
        position = SmoothDamp(position, target, velocity, 1.0f, 3.0f, 0.1f);
        distance = SmoothDamp(distance, 10.0f, speed, 1.0f, 3.0f, 0.1f);
        // Dividing by 10 turns target into its unit direction times the scalar distance, so both
        // springs must agree at every step.
        ExpectNear(position, target * (distance / 10.0f), 1e-4f);
        ExpectNear(velocity, target * (speed / 10.0f), 1e-4f);
    }

    // The vector form must also stop on the target. The zero tolerance demands that the position
    // lands there exactly and that all of the velocity is cleared.
    glm::vec3 fast(9.9f, 0.0f, 0.0f);
    glm::vec3 fastVelocity(5.0f, 0.0f, 0.0f);
    ExpectNear(SmoothDamp(fast, glm::vec3(10, 0, 0), fastVelocity, 1.0f, kNoLimit, 0.1f),
               glm::vec3(10, 0, 0), 0.0f);
    ExpectNear(fastVelocity, glm::vec3(0.0f), 0.0f);
}

}  // namespace
}  // namespace gk
