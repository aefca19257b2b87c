/*
 * Checks building, reading and blending of quaternion rotations in a left-handed space with x
 * right, y up and z forward, using degrees throughout. Rotations are mostly judged by what they do
 * to vectors, since two quaternions or two sets of Euler angles can mean the same turn. Euler and
 * EulerAngles are tested against each other, and Angle then serves to measure the results of
 * FromToRotation, Slerp and RotateTowards. Zero vectors, opposite directions and the vertical
 * poles get cases of their own, because the usual formulas divide by zero or lose an axis there.
 */
#include "engine/math/Rotation.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>

namespace gk {
namespace {

const glm::vec3 kRight(1, 0, 0);
const glm::vec3 kUp(0, 1, 0);
const glm::vec3 kForward(0, 0, 1);
// This glm constructor takes w first, so the 1 is the scalar part.
const glm::quat kIdentity(1, 0, 0, 0);

std::string Str(glm::vec3 v) {
    return glm::to_string(v);
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << Str(actual) << " vs " << Str(expected);
}

// Same rotation: q and -q count as equal. Checked by what they do to the three axes.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected,
                        float tolerance = 1e-5f) {
    // One axis would not be enough, because a turn about that very axis leaves it where it is.
    ExpectNear(actual * kRight, expected * kRight, tolerance);
    ExpectNear(actual * kUp, expected * kUp, tolerance);
    ExpectNear(actual * kForward, expected * kForward, tolerance);
}

// 360 itself is outside the range, as it would be a second name for 0.
void ExpectInDegreeRange(glm::vec3 e) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f) << Str(e);
        EXPECT_LT(e[i], 360.0f) << Str(e);
    }
}

// --- Euler
// ----------------------------------------------------------------------------------------

TEST(Rotation, EulerTurnsAxesTheLeftHandedWay) {
    struct Case {
        glm::vec3 euler, input, expected;
    };
    // Angles are given as pitch about x, yaw about y and roll about z. In the last row, pitching
    // forward down by 30 gives y = -sin 30 = -0.5 and z = cos 30.
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},      // yaw right
        {{0, -90, 0}, kForward, -kRight},    // yaw left
        {{0, 180, 0}, kForward, -kForward},  // turn round
        {{90, 0, 0}, kForward, -kUp},        // pitch down
        {{-90, 0, 0}, kForward, kUp},        // pitch up
        {{90, 0, 0}, kUp, kForward},         // pitching down tips the top forward
        {{0, 0, 90}, kRight, kUp},           // roll
        {{0, 0, 90}, kForward, kForward},    // roll keeps forward
        {{0, 90, 0}, kUp, kUp},              // yaw keeps up
        {{30, 0, 0}, kForward, {0, -0.5f, std::sqrt(3.0f) / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.euler) + " * " + Str(c.input));
        ExpectNear(Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    struct Case {
        glm::vec3 euler, input, expected;
    };
    const Case cases[] = {
        // X before Y: forward pitches down to -y, and yaw leaves -y alone.
        {{90, 90, 0}, kForward, -kUp},
        // Z before X: right rolls up to +y, then pitching tips +y forward.
        {{90, 0, 90}, kRight, kForward},
        // All three: right -> up -> forward -> right.
        {{90, 90, 90}, kRight, kRight},
        {{90, 90, 90}, kUp, kForward},  // up -> left -> left -> forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.euler) + " * " + Str(c.input));
        ExpectNear(Euler(c.euler) * c.input, c.expected);
    }
    // The same order as single-axis rotations: yaw * pitch * roll.
    const glm::vec3 e(25, -70, 140);
    // In a quaternion product the rightmost factor acts first, so roll is applied before pitch and
    // yaw. The three angles differ so that a wrong order cannot cancel out.
    ExpectSameRotation(Euler(e), Euler(0, e.y, 0) * Euler(e.x, 0, 0) * Euler(0, 0, e.z));
}

// Angle triples compared round the circle, so 359.9999 matches 0.
void ExpectSameAngles(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // std::remainder takes the nearest multiple of 360, so a difference of 359.9999 becomes
        // -0.0001; fmod would leave it large.
        float difference = std::remainder(actual[i] - expected[i], 360.0f);
        EXPECT_NEAR(difference, 0.0f, tolerance) << Str(actual) << " vs " << Str(expected);
    }
}

// The two triples are stored apart because wrapping or a pole can make the angles read back differ
// from those given.
struct EulerCase {
    glm::vec3 given, readBack;
};

TEST(Rotation, EulerAnglesReadBackWhatEulerWasGiven) {
    // Pitch stays strictly within 90 degrees of level in these rows. There each rotation has just
    // one triple in range, so the same numbers must come back.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 0, 0}, {45, 0, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{300, 200, 100}, {300, 200, 100}},
        {{89, 359, 1}, {89, 359, 1}},
        {{271, 45, 180}, {271, 45, 180}},
        {{0, 0, 359.5f}, {0, 0, 359.5f}},
        {{30, 179.5f, 181}, {30, 179.5f, 181}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.given));
        glm::vec3 e = EulerAngles(Euler(c.given));
        ExpectInDegreeRange(e);
        ExpectSameAngles(e, c.readBack);
    }
}

TEST(Rotation, EulerAnglesWrapIntoZeroTo360) {
    // Plain wraps take off full turns: 725 - 720 = 5. Past the vertical, pitch is mirrored and the
    // other two gain half a turn, so (120, 10, 20) becomes 180 - 120 = 60, 10 + 180 = 190 and 20 +
    // 180 = 200.
    const EulerCase cases[] = {
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, 400, 725}, {10, 40, 5}},
        {{-45, 0, 0}, {315, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -0.5f}, {0, 0, 359.5f}},
        {{0, 360, 0}, {0, 0, 0}},
        {{-360, -720, 1080}, {0, 0, 0}},
        // Pitch past the vertical reads back as the same rotation with pitch in [-90, 90].
        {{180, 0, 0}, {0, 180, 180}},
        {{120, 10, 20}, {60, 190, 200}},
        {{200, 0, 0}, {340, 180, 180}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.given));
        glm::vec3 e = EulerAngles(Euler(c.given));
        ExpectInDegreeRange(e);
        ExpectSameAngles(e, c.readBack);
        // The angles may look quite different from those given, so the triple must also rebuild
        // the original rotation.
        ExpectSameRotation(Euler(e), Euler(c.given));
    }
}

TEST(Rotation, EulerAnglesFoldRollIntoYawWhenLookingStraightUpOrDown) {
    // At the poles yaw and roll turn about the same line, so just their combination can be read
    // back, and roll is set to 0. Looking down, yaw becomes 30 - 20 = 10; looking up, it becomes
    // 30 + 20 = 50.
    const EulerCase cases[] = {
        {{90, 30, 0}, {90, 30, 0}},  {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 45}, {90, 315, 0}}, {{270, 30, 20}, {270, 50, 0}},
        {{-90, 0, 0}, {270, 0, 0}},  {{-90, 200, -10}, {270, 190, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.given));
        glm::vec3 e = EulerAngles(Euler(c.given));
        ExpectInDegreeRange(e);
        ExpectSameAngles(e, c.readBack);
        ExpectSameRotation(Euler(e), Euler(c.given));
    }
}

TEST(Rotation, EulerAnglesRebuildAnyRotation) {
    // The fixed seed repeats the same random numbers on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::normal_distribution<float> normal;
    std::uniform_real_distribution<float> degrees(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        // Four normally distributed numbers, once normalized, spread evenly over all rotations,
        // which random Euler angles would not.
        glm::quat q = glm::normalize(
            glm::quat(normal(random), normal(random), normal(random), normal(random)));
        glm::vec3 e = EulerAngles(q);
        ExpectInDegreeRange(e);
        ExpectSameRotation(Euler(e), q, 1e-4f);
    }
    // Just off the poles, where yaw and roll are hard to tell apart.
    const float nearPoles[] = {89.9999f, 89.999f, 90.0001f, 269.9999f, -89.999f};
    // Yaw and roll are drawn from two turns either way, so wrapping is tested too. The rebuilt
    // rotation is compared, not the angles, because near a pole tiny rounding can shift yaw and
    // roll against each other.
    for (float pitch : nearPoles) {
        glm::quat q = Euler(pitch, degrees(random), degrees(random));
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        glm::vec3 e = EulerAngles(q);
        ExpectInDegreeRange(e);
        ExpectSameRotation(Euler(e), q, 1e-4f);
    }
}

// --- Building rotations -------------------------------------------------------------------------

TEST(Rotation, AngleAxisTurnsAboutAnyLengthOfAxis) {
    // The axis has length 5, and using it unnormalized would not give a pure rotation.
    ExpectNear(AngleAxis(90, glm::vec3(0, 5, 0)) * kForward, kRight);
    ExpectNear(AngleAxis(90, kRight) * kForward, -kUp);
    // A third of a turn about the diagonal swaps the axes in a ring, taking x to y, y to z and z
    // to x.
    ExpectNear(AngleAxis(120, glm::vec3(1, 1, 1)) * kRight, kUp);
    ExpectSameRotation(AngleAxis(-30, kUp), Euler(0, 330, 0));
    // A zero axis names no direction, so the result is no turn at all, whatever the angle, instead
    // of NaN.
    ExpectSameRotation(AngleAxis(45, glm::vec3(0)), kIdentity);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUpUpright) {
    const glm::vec3 forwards[] = {
        {1, 0, 0}, {0, 0, -1}, {3, 0, 4}, {0, -1, 1}, {-2, 5, 1}, {0.1f, -0.9f, -0.2f},
    };
    for (glm::vec3 forward : forwards) {
        SCOPED_TRACE("forward " + Str(forward));
        // With no second argument, up is +y. The directions have mixed lengths, which must not
        // affect the result.
        glm::quat q = LookRotation(forward);
        ExpectNear(q * kForward, glm::normalize(forward));
        EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5f);  // no roll: right stays level
        EXPECT_GT((q * kUp).y, 0.0f);              // and the top stays up
    }
    ExpectSameRotation(LookRotation({1, 0, 0}), Euler(0, 90, 0));
    ExpectSameRotation(LookRotation({0, 0, -1}), Euler(0, 180, 0));
    ExpectSameRotation(LookRotation({0, -1, 1}), Euler(45, 0, 0));
    // Looking left is a yaw of 270, and y as large as the sideways part means 45 degrees upwards,
    // which is negative pitch.
    ExpectSameRotation(LookRotation({-1, 1, 0}), Euler(-45, 270, 0));
}

TEST(Rotation, LookRotationHonoursAGivenUpAndCopesWithoutOne) {
    // Up points along +x here, so the result is a pure roll that leaves forward alone.
    glm::quat rolled = LookRotation(kForward, kRight);
    ExpectNear(rolled * kForward, kForward);
    ExpectNear(rolled * kUp, kRight);

    // Looking along up itself still looks the right way.
    ExpectNear(LookRotation(kUp) * kForward, kUp);
    // With forward parallel to up, their cross product is zero and gives no right axis, so a
    // substitute is needed. Its choice leaves the roll open, which is why forward alone is
    // checked.
    ExpectNear(LookRotation(-kUp * 3.0f) * kForward, -kUp);
    ExpectSameRotation(LookRotation(glm::vec3(0)), kIdentity);
}

TEST(Rotation, FromToRotationTakesTheShortestTurn) {
    struct Case {
        glm::vec3 from, to;
    };
    // Opposite pairs have a zero cross product, and any perpendicular axis serves for the half
    // turn. Lengths differ in some pairs and must not matter.
    const Case cases[] = {
        {kForward, kRight},    {kRight, {0, 2, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {kUp, kUp},
        {kForward, -kForward}, {kRight, -kRight},   {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.from) + " -> " + Str(c.to));
        glm::quat q = FromToRotation(c.from, c.to);
        ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to));
        // Reaching the target is not proof enough: a further spin about it would arrive there as
        // well. A turn equal to the angle between the directions rules that out.
        EXPECT_NEAR(Angle(kIdentity, q), Angle(c.from, c.to), 1e-3f);
    }
    ExpectSameRotation(FromToRotation(glm::vec3(0), kUp), kIdentity);
}

// --- Reading and blending -----------------------------------------------------------------------

TEST(Rotation, AngleBetweenRotationsIsInDegreesAndIgnoresSign) {
    struct Case {
        glm::quat a, b;
        float expected;
    };
    // For the turn of 0.01 degrees, the dot product is about 1 - 4e-9, which is exactly 1 in
    // float, so an arc cosine would return 0. The margin of 0.001 is small enough to notice.
    const Case cases[] = {
        {kIdentity, Euler(0, 90, 0), 90},
        {Euler(0, 350, 0), Euler(0, 10, 0), 20},
        {kIdentity, Euler(0, 0, 180), 180},
        {Euler(0, 90, 0), -Euler(0, 90, 0), 0},  // the same rotation
        {kIdentity, Euler(0.01f, 0, 0), 0.01f},  // small angles are not rounded away
        {Euler(30, 0, 0), Euler(30, 0, 0) * AngleAxis(50, {1, 2, 3}), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("expected " + std::to_string(c.expected));
        EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-3f);
    }
}

TEST(Rotation, AngleBetweenDirections) {
    EXPECT_NEAR(Angle(kRight, kUp), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(kRight, glm::vec3(-3, 0, 0)), 180.0f, 1e-4f);
    EXPECT_NEAR(Angle(glm::vec3(1, 1, 0), glm::vec3(2, 0, 0)), 45.0f, 1e-4f);
    // The same small-angle trap for vectors: the cosine of 0.005 degrees rounds to 1 in float.
    EXPECT_NEAR(Angle(kForward, Euler(0, 0.005f, 0) * kForward), 0.005f, 1e-4f);
    // A zero vector has no angle to anything, and 0 stands in for it instead of NaN.
    EXPECT_EQ(Angle(glm::vec3(0), kUp), 0.0f);
}

TEST(Rotation, SlerpBlendsAlongTheShorterArc) {
    struct Case {
        glm::quat a, b;
        float t;
        glm::quat expected;
    };
    // With the negated quaternion, the dot product is negative and one side has to be flipped, or
    // the blend would take the 270 degree way round. The 0.02 degree row covers the near-zero sine
    // that slerp would divide by.
    const Case cases[] = {
        {kIdentity, Euler(0, 90, 0), 0.5f, Euler(0, 45, 0)},
        {kIdentity, Euler(0, 90, 0), 0.0f, kIdentity},
        {kIdentity, Euler(0, 90, 0), 1.0f, Euler(0, 90, 0)},
        {kIdentity, Euler(0, 90, 0), 1.5f, Euler(0, 90, 0)},  // t clamped
        {kIdentity, Euler(0, 90, 0), -1.0f, kIdentity},
        {kIdentity, -Euler(0, 90, 0), 0.5f, Euler(0, 45, 0)},  // sign does not matter
        {Euler(0, 350, 0), Euler(0, 10, 0), 0.5f, kIdentity},  // across the wrap
        {Euler(0, 0, 0), Euler(0, 0, 0.02f), 0.5f, Euler(0, 0, 0.01f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t));
        glm::quat q = Slerp(c.a, c.b, c.t);
        // The length is checked apart, since the comparison of axes is not meant to judge whether
        // the quaternion is normalized.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectSameRotation(q, c.expected);
    }
    // Half way between two unrelated rotations is half the turn from each.
    const glm::quat a = Euler(90, 0, 0);
    const glm::quat b = Euler(0, 90, 0);
    // These two are 120 degrees apart, so t = 0.25 must be 30 from a and 90 from b. A normalized
    // straight blend would match at 0.5 but drift at the other factors, so they test for even
    // turning speed.
    for (float t : {0.25f, 0.5f, 0.8f}) {
        glm::quat q = Slerp(a, b, t);
        EXPECT_NEAR(Angle(a, q), t * Angle(a, b), 1e-3f);
        EXPECT_NEAR(Angle(q, b), (1.0f - t) * Angle(a, b), 1e-3f);
    }
}

TEST(Rotation, SlerpUnclampedKeepsTurningPastTheEnds) {
    // The turn of 90 is scaled by the factor without limits: 1.5 gives 135, and a negative factor
    // turns the other way.
    ExpectSameRotation(SlerpUnclamped(kIdentity, Euler(0, 90, 0), 1.5f), Euler(0, 135, 0));
    ExpectSameRotation(SlerpUnclamped(kIdentity, Euler(0, 90, 0), -0.5f), Euler(0, -45, 0));
    ExpectSameRotation(SlerpUnclamped(kIdentity, Euler(0, 90, 0), 0.25f), Euler(0, 22.5f, 0));
}

TEST(Rotation, RotateTowardsStepsAtMostMaxDegrees) {
    const glm::quat target = Euler(0, 90, 0);
    glm::quat q = RotateTowards(kIdentity, target, 30);
    ExpectSameRotation(q, Euler(0, 30, 0));
    EXPECT_NEAR(Angle(q, target), 60.0f, 1e-3f);

    ExpectSameRotation(RotateTowards(kIdentity, target, 120), target);  // lands, no overshoot
    ExpectSameRotation(RotateTowards(kIdentity, target, 0), kIdentity);
    // There is no angle left to cover, so a step computed as a fraction of it would divide by
    // zero.
    ExpectSameRotation(RotateTowards(target, target, 10), target);

    // Repeated steps arrive in ceil(angle / step) calls.
    q = Euler(10, 20, 30);
    const glm::quat goal = Euler(-40, 200, 5);
    int calls = 0;
    // This compares components exactly, so the loop ends only if the last step returns goal
    // itself. The cap of 100 keeps a near miss from looping forever.
    while (q != goal && calls < 100) {
        q = RotateTowards(q, goal, 15);
        ++calls;
    }
    EXPECT_EQ(calls, static_cast<int>(std::ceil(Angle(Euler(10, 20, 30), goal) / 15.0f)));
}

TEST(Rotation, SlerpOfDirectionsTurnsAndBlendsLength) {
    const float half = std::sqrt(0.5f);
    ExpectNear(Slerp(kRight, kForward, 0.5f), {half, 0, half});
    // Direction and length are blended apart: the direction turns 45 degrees while the length goes
    // from 2 and 4 to 3.
    ExpectNear(Slerp(glm::vec3(2, 0, 0), glm::vec3(0, 0, 4), 0.5f),
               glm::vec3(half, 0, half) * 3.0f);
    ExpectNear(Slerp(kRight, kForward, 2.0f), kForward);  // t clamped
    ExpectNear(Slerp(kRight, kForward, -1.0f), kRight);
    // Parallel vectors leave no arc to turn through, so just the length changes, from 1 and 3 to
    // 2.
    ExpectNear(Slerp(kUp, kUp * 3.0f, 0.5f), kUp * 2.0f);  // same direction, lengths blend

    // Opposite directions turn through some perpendicular.
    glm::vec3 middle = Slerp(kRight, -kRight, 0.5f);
    // The turning axis is a free choice here, so the test asks for unit length and a right angle,
    // not a fixed vector. A straight blend would pass through zero.
    EXPECT_NEAR(glm::length(middle), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(middle, kRight), 0.0f, 1e-5f);

    // A zero vector has no direction: plain blend.
    ExpectNear(Slerp(glm::vec3(0), glm::vec3(0, 0, 4), 0.25f), {0, 0, 1});
}

}  // namespace
}  // namespace gk
