// The brightness curve: black and white stay where they are at every gamma, the mid-greys move.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/render/BrightnessCurve.h"

namespace gk {
namespace {

TEST(BrightnessCurveTest, BlackAndWhiteStayAndTheMidGreysFollowTheGamma) {
    struct Case {
        float gamma;
        int grey128;  // 255 x (128 / 255)^(1 / gamma), rounded
    };
    // At gamma 2, 255 x (128 / 255)^(1 / 2) is 180.7, rounded to 181. Values below 1 darken the
    // mid-greys and values above 1 lighten them.
    for (const Case c : {Case{0.5f, 64}, Case{1.0f, 128}, Case{1.5f, 161}, Case{2.0f, 181}}) {
        SCOPED_TRACE(c.gamma);
        const BrightnessTable table = MakeBrightnessTable(c.gamma);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[255], 255);
        EXPECT_EQ(table[128], c.grey128);
        // Neighbours may be equal, since rounding to whole levels can merge them, but the curve
        // may not fall.
        for (int v = 1; v < 256; ++v) EXPECT_GE(table[v], table[v - 1]) << "never folds back";
    }
    EXPECT_TRUE(IsIdentity(MakeBrightnessTable(1.0f)));
    // Even a small change must leave the identity: at 1.1 level 128 becomes 136.
    EXPECT_FALSE(IsIdentity(MakeBrightnessTable(1.1f)));
}

TEST(BrightnessCurveTest, AGammaOutsideItsRangeIsHeldToIt) {
    EXPECT_EQ(MakeBrightnessTable(9.0f), MakeBrightnessTable(kMaximumGamma));
    EXPECT_EQ(MakeBrightnessTable(0.0f), MakeBrightnessTable(kMinimumGamma));
    EXPECT_EQ(MakeBrightnessTable(-3.0f), MakeBrightnessTable(kMinimumGamma));
    // NaN fails every ordered comparison, so limits alone would not catch it. NaN and infinity
    // both fall back to the identity, not to the nearest limit.
    EXPECT_TRUE(IsIdentity(MakeBrightnessTable(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(IsIdentity(MakeBrightnessTable(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace gk
