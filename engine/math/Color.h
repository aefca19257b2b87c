#pragma once

// Colours: Color with float channels (usually 0..1, but over-bright values are allowed and used),
// Color32 with byte channels, hex text, HSV and the sRGB transfer curve.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace gk {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color white;   // (1, 1, 1, 1)
    static const Color black;   // (0, 0, 0, 1)
    static const Color clear;   // (0, 0, 0, 0)
    static const Color red;     // (1, 0, 0, 1)
    static const Color green;   // (0, 1, 0, 1)
    static const Color blue;    // (0, 0, 1, 1)
    static const Color yellow;  // (1, 1, 0, 1)
    static const Color gray;    // (0.5, 0.5, 0.5, 1)

    // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out; digits in either case); alpha is
    // 1 when not given. Anything else gives no colour.
    static std::optional<Color> FromHex(std::string_view hex);
    // "#RRGGBBAA" (or "#RRGGBB"), upper case, each channel clamped to [0, 1] and rounded to a byte.
    [[nodiscard]] std::string ToHex(bool includeAlpha = true) const;

    [[nodiscard]] glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

    bool operator==(const Color&) const = default;  // exact; see Approximately for a tolerance
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};

// Byte channels, as textures and pixel buffers store them.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Each channel clamped to [0, 1], times 255, rounded to the nearest byte.
    static Color32 FromColor(const Color& c);
    [[nodiscard]] Color ToColor() const;  // each byte / 255

    bool operator==(const Color32&) const = default;
};

// Hue, saturation and value, each in [0, 1] (hue 0 and 1 are both red).
struct ColorHSV {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

// --- Arithmetic (per channel, alpha included) ---------------------------------------------------
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {  // tints x by y
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
constexpr Color operator*(float k, const Color& c) {
    return c * k;
}
constexpr Color operator/(const Color& c, float k) {
    return {c.r / k, c.g / k, c.b / k, c.a / k};
}

// --- Blending and comparing ---------------------------------------------------------------------
Color Lerp(const Color& a, const Color& b, float t);           // t clamped to [0, 1]
Color LerpUnclamped(const Color& a, const Color& b, float t);  // extrapolates outside [0, 1]
// True when every channel, alpha included, differs by at most tolerance.
bool Approximately(const Color& a, const Color& b, float tolerance = 1e-5f);

// --- HSV ----------------------------------------------------------------------------------------
// Opaque colour of hue h (wrapped into [0, 1)), saturation s and value v (both clamped to [0, 1]).
Color HSVToRGB(float h, float s, float v);
// Hue, saturation and value of c's red, green and blue; grays have hue 0, black saturation 0.
ColorHSV RGBToHSV(const Color& c);

// --- sRGB transfer curve ------------------------------------------------------------------------
float LinearToGamma(float linear);    // linear light to sRGB-encoded
float GammaToLinear(float gamma);     // sRGB-encoded to linear light
Color LinearToGamma(const Color& c);  // red, green and blue converted; alpha kept
Color GammaToLinear(const Color& c);  // red, green and blue converted; alpha kept

}  // namespace gk
