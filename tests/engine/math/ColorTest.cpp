/*
 * Checks colour arithmetic, blending, hex text, byte colours, HSV and the sRGB curve, mostly with
 * tables of inputs and known results. Conversions that have an inverse are also run there and
 * back, which catches rounding that a few table rows could miss. Comparisons with a tolerance go
 * through one helper that prints both colours on failure, and exact equality is kept for values
 * that must match to the bit.
 */
#include "engine/math/Color.h"

#include <string>

#include <gtest/gtest.h>

namespace gk {
namespace {

constexpr float kEps = 1e-5f;

std::string Str(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

// Alpha is compared along with the other channels, so expected colours have to state it whenever
// it is not 1.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = kEps) {
    EXPECT_TRUE(Approximately(actual, expected, tolerance))
        << Str(actual) << " vs " << Str(expected);
}

TEST(Color, AlphaDefaultsToOpaqueAndNamedColoursHaveTheirValues) {
    Color c{0.1f, 0.2f, 0.3f};
    EXPECT_EQ(c.a, 1.0f);
    // An empty Color is opaque black, which differs from clear only in its alpha.
    EXPECT_EQ(Color{}, Color::black);
    struct Case {
        Color named, expected;
    };
    const Case cases[] = {
        {Color::white, {1, 1, 1, 1}},  {Color::black, {0, 0, 0, 1}},
        {Color::clear, {0, 0, 0, 0}},  {Color::red, {1, 0, 0, 1}},
        {Color::green, {0, 1, 0, 1}},  {Color::blue, {0, 0, 1, 1}},
        {Color::yellow, {1, 1, 0, 1}}, {Color::gray, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Case& k : cases) EXPECT_EQ(k.named, k.expected) << Str(k.named);
}

TEST(Color, ArithmeticWorksPerChannelIncludingAlpha) {
    const Color x{0.2f, 0.4f, 0.6f, 0.8f};
    const Color y{0.5f, 0.5f, 2.0f, 0.5f};
    // Sums may leave the 0 to 1 range: blue gives 2.6 and alpha 1.3. Clamping is left to the
    // conversions to bytes and text.
    ExpectColor(x + y, {0.7f, 0.9f, 2.6f, 1.3f});
    ExpectColor(x - y, {-0.3f, -0.1f, -1.4f, 0.3f});
    ExpectColor(x * y, {0.1f, 0.2f, 1.2f, 0.4f});
    ExpectColor(x * 2.0f, {0.4f, 0.8f, 1.2f, 1.6f});
    ExpectColor(0.5f * x, {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectColor(x / 2.0f, {0.1f, 0.2f, 0.3f, 0.4f});
}

TEST(Color, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    ExpectColor(Lerp(Color::black, Color::white, 0.25f), {0.25f, 0.25f, 0.25f, 1});
    ExpectColor(Lerp(Color::white, Color::red, 0.5f), {1, 0.5f, 0.5f, 1});
    // Alpha blends like the other channels, and red is not weighted by it: half way from clear to
    // red is 0.5 in both.
    ExpectColor(Lerp(Color::clear, Color::red, 0.5f), {0.5f, 0, 0, 0.5f});
    ExpectColor(Lerp(Color::clear, Color::red, 2.0f), Color::red);
    ExpectColor(Lerp(Color::clear, Color::red, -1.0f), Color::clear);
    // Gray is 0.5, so a factor of 3 gives 1.5, while alpha stays 1 because both ends have 1.
    ExpectColor(LerpUnclamped(Color::black, Color::gray, 3.0f), {1.5f, 1.5f, 1.5f, 1});
    ExpectColor(LerpUnclamped(Color::clear, Color::red, -1.0f), {-1, 0, 0, -1});
}

TEST(Color, ApproximatelyComparesEveryChannelWithinTolerance) {
    EXPECT_TRUE(Approximately(Color{0.3f, 0.3f, 0.3f}, Color{0.1f + 0.2f, 0.3f, 0.3f}));
    // The margin applies to a channel's absolute difference: 0.004 lies within 0.005, and the 0.01
    // below does not.
    EXPECT_TRUE(Approximately(Color{0.5f, 0, 0}, Color{0.504f, 0, 0}, 0.005f));
    EXPECT_FALSE(Approximately(Color{0.5f, 0, 0}, Color{0.51f, 0, 0}, 0.005f));
    EXPECT_FALSE(Approximately(Color::black, Color::clear));  // alpha counts
}

TEST(Color, FromHexReadsSixAndEightDigitForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The hash is optional, letter case may be mixed, and six digits imply full alpha. A byte is
    // divided by 255, so 33 in hex is 51 / 255 = 0.2.
    const Case cases[] = {
        {"#FF0000", Color::red},           {"#ffffff", Color::white},
        {"336699", {0.2f, 0.4f, 0.6f, 1}}, {"#00fF0080", {0, 1, 0, 128 / 255.0f}},
        {"#00000000", Color::clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Color> parsed = Color::FromHex(c.text);
        // An assertion, since the next line reads the optional and must not do so when it is
        // empty.
        ASSERT_TRUE(parsed.has_value());
        ExpectColor(*parsed, c.expected);
    }
}

TEST(Color, FromHexRejectsMalformedText) {
    // Covers wrong digit counts, including the three-digit short form, and six-character texts
    // with a bad character. The space and the minus sign matter because number parsers such as
    // strtol accept both in front.
    const char* bad[] = {"",           "#",        "#FFF",    "#FF000",   "#FF00001", "#GG0000",
                         "FF0000FF00", " #FF0000", "#FF 000", "##FF0000", "#-FF000"};
    for (const char* text : bad)
        EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
}

TEST(Color, ToHexWritesUpperCaseBytesAndRoundTrips) {
    EXPECT_EQ(Color::red.ToHex(), "#FF0000FF");
    EXPECT_EQ(Color::red.ToHex(false), "#FF0000");
    // An alpha of 0.5 gives 127.5, which rounds up to 128, or 80 in hex; cutting it off would
    // write 7F.
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f, 0.5f}).ToHex(), "#33669980");
    EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 1.0f}).ToHex(false), "#FF0080");  // clamped, rounded

    const char* texts[] = {"#0A1B2C3D", "#FFFFFFFF", "#00000000", "#7F807F80"};
    // The texts are upper case with all eight digits, because ToHex writes that form and the match
    // is exact.
    for (const char* text : texts) EXPECT_EQ(Color::FromHex(text)->ToHex(), text);
}

TEST(Color, Color32ConvertsByRoundingAndClamping) {
    EXPECT_EQ(Color32::FromColor({1, 0.5f, 0, 0.25f}), (Color32{255, 128, 0, 64}));
    EXPECT_EQ(Color32::FromColor({1.5f, -0.2f, 0.001f, 2}), (Color32{255, 0, 0, 255}));
    ExpectColor((Color32{255, 51, 0, 0}).ToColor(), {1, 0.2f, 0, 0});
    EXPECT_EQ(Color32{}.a, 255);

    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 c{byte, byte, byte, byte};
        // A byte divided by 255 and multiplied back can land a hair below itself, so this relies
        // on rounding to the nearest.
        ASSERT_EQ(Color32::FromColor(c.ToColor()), c) << "byte " << v;
    }
}

TEST(Color, HSVToRGBWalksTheColourWheel) {
    struct Case {
        float h, s, v;
        Color expected;
    };
    // Hue is a fraction of the full circle, one sixth for each step between the pure colours. For
    // (0.25, 0.5, 0.8) the lowest channel is 0.8 * (1 - 0.5) = 0.4, and hue 1.5 sixths puts red
    // half way between 0.8 and 0.4, at 0.6.
    const Case cases[] = {
        {0, 1, 1, Color::red},
        {1.0f / 6, 1, 1, Color::yellow},
        {1.0f / 3, 1, 1, Color::green},
        {0.5f, 1, 1, {0, 1, 1}},
        {2.0f / 3, 1, 1, Color::blue},
        {5.0f / 6, 1, 1, {1, 0, 1}},
        {1, 1, 1, Color::red},  // hue wraps
        {-1.0f / 3, 1, 1, Color::blue},
        {0.3f, 0, 0.5f, Color::gray},  // no saturation: a gray
        {0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f}},
        {0.9f, 0.2f, 0, Color::black},
        {0, 2, 3, Color::red},  // saturation and value clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hsv " + std::to_string(c.h) + " " + std::to_string(c.s) + " " +
                     std::to_string(c.v));
        ExpectColor(HSVToRGB(c.h, c.s, c.v), c.expected);
    }
}

TEST(Color, RGBToHSVInvertsHSVToRGB) {
    struct Case {
        Color rgb;
        ColorHSV expected;
    };
    // With red highest and blue above green, the raw hue is (0 - 0.5) / 6 = -1/12, which wraps to
    // 11/12. Gray and black have no hue to find and must give 0 instead of dividing by zero.
    const Case cases[] = {
        {Color::red, {0, 1, 1}},
        {Color::blue, {2.0f / 3, 1, 1}},
        {{1, 0, 0.5f}, {11.0f / 12, 1, 1}},
        {{0.6f, 0.8f, 0.4f}, {0.25f, 0.5f, 0.8f}},
        {Color::gray, {0, 0, 0.5f}},
        {Color::black, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.rgb));
        ColorHSV hsv = RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.h, c.expected.h, kEps);
        EXPECT_NEAR(hsv.s, c.expected.s, kEps);
        EXPECT_NEAR(hsv.v, c.expected.v, kEps);
    }
    // Hue 1 is the same colour as hue 0, so the range stops short of it. Saturation and value stay
    // above 0, or the hue could not be recovered.
    for (float h = 0.0f; h < 1.0f; h += 0.05f) {
        ColorHSV hsv = RGBToHSV(HSVToRGB(h, 0.7f, 0.9f));
        EXPECT_NEAR(hsv.h, h, 1e-4f);
        EXPECT_NEAR(hsv.s, 0.7f, 1e-5f);
        EXPECT_NEAR(hsv.v, 0.9f, 1e-5f);
    }
}

TEST(Color, GammaHelpersFollowTheSRGBCurve) {
    struct Case {
        float linear, gamma;
    };
    // The first part is a straight line of slope 12.92, so 0.001 maps to 0.01292. Each row is
    // checked in both directions.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {0.5f, 0.735357f},
        {0.214041f, 0.5f},
        {0.001f, 0.01292f},
        {0.0031308f, 0.04045f},  // where the straight part meets the power curve
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("linear " + std::to_string(c.linear));
        EXPECT_NEAR(LinearToGamma(c.linear), c.gamma, 1e-5f);
        EXPECT_NEAR(GammaToLinear(c.gamma), c.linear, 1e-5f);
    }
    for (float x = 0.0f; x <= 1.0f; x += 0.03125f) {
        EXPECT_NEAR(GammaToLinear(LinearToGamma(x)), x, 1e-5f);
    }
    // Alpha passes through unchanged: it is a coverage value, not a light level, so 0.5 stays 0.5
    // while red becomes 0.735357.
    ExpectColor(LinearToGamma(Color{0.5f, 0, 1, 0.5f}), {0.735357f, 0, 1, 0.5f});
    ExpectColor(GammaToLinear(Color{0.5f, 0, 1, 0.25f}), {0.214041f, 0, 1, 0.25f});
}

}  // namespace
}  // namespace gk
