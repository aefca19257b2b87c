/*
 * Converts colours between float channels, bytes, hex text, HSV and the sRGB curve. Hex text goes
 * through Color32 in both directions, so a colour written out and parsed again keeps only byte
 * precision and loses anything outside [0, 1]. The blends and the sRGB curve leave the channels
 * unclamped, so over-bright values survive them. Nothing here keeps state between calls.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace gk {

namespace {

// Value of one hex digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Byte from two hex digits, or -1.
int HexByte(std::string_view two) {
    int high = HexDigit(two[0]);
    int low = HexDigit(two[1]);
    // Both digits are checked before they are combined, because a lone -1 could hide in the sum:
    // "1G" would give 16 - 1 = 15, a valid-looking byte.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

void AppendHexByte(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// The clamp must come before the cast: 1.5 would otherwise round to 383 and wrap to 127. Halves
// round up, so 0.5 (127.5) becomes 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // This length check also guarantees that every pair cut out below has the two characters
    // HexByte reads without checking.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits fill just the first three entries, so the 255 stays as opaque alpha.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 < hex.size(); ++i) {
        bytes[i] = HexByte(hex.substr(i * 2, 2));
        if (bytes[i] < 0) return std::nullopt;
    }
    return Color32{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                   static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3])}
        .ToColor();
}

std::string Color::ToHex(bool includeAlpha) const {
    Color32 bytes = Color32::FromColor(*this);
    std::string out = "#";
    AppendHexByte(out, bytes.r);
    AppendHexByte(out, bytes.g);
    AppendHexByte(out, bytes.b);
    if (includeAlpha) AppendHexByte(out, bytes.a);
    return out;
}

Color32 Color32::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

bool Approximately(const Color& a, const Color& b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

Color HSVToRGB(float h, float s, float v) {
    s = Clamp01(s);
    v = Clamp01(v);
    float sector = Repeat(h, 1.0f) * 6.0f;  // which sixth of the colour wheel, and how far in
    // Sector 1.5 (hue 0.25) gives index 1 and f 0.5; with s = v = 1 that makes p = 0 and q = 0.5,
    // so case 1 returns (0.5, 1, 0).
    int index = Clamp(static_cast<int>(std::floor(sector)), 0, 5);
    float f = sector - static_cast<float>(index);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (index) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

ColorHSV RGBToHSV(const Color& c) {
    float max = std::max({c.r, c.g, c.b});
    float min = std::min({c.r, c.g, c.b});
    float delta = max - min;
    ColorHSV hsv;
    hsv.v = max;
    hsv.s = max > 0.0f ? delta / max : 0.0f;
    // Grays leave here with hue 0, before the divisions by delta below.
    if (delta <= 0.0f) return hsv;
    float sixths;
    if (max == c.r) {
        sixths = (c.g - c.b) / delta;
    } else if (max == c.g) {
        sixths = (c.b - c.r) / delta + 2.0f;
    } else {
        sixths = (c.r - c.g) / delta + 4.0f;
    }
    // Reds that lean to blue give a negative value: (1, 0, 0.5) has sixths -0.5, which wraps from
    // -0.083 to about 0.917.
    hsv.h = Repeat(sixths / 6.0f, 1.0f);
    return hsv;
}

float LinearToGamma(float linear) {
    // The straight segment near black also takes negative inputs, so pow never sees a negative
    // base.
    if (linear <= 0.0031308f) return linear * 12.92f;
    return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float GammaToLinear(float gamma) {
    if (gamma <= 0.04045f) return gamma / 12.92f;
    return std::pow((gamma + 0.055f) / 1.055f, 2.4f);
}

Color LinearToGamma(const Color& c) {
    return {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a};
}

Color GammaToLinear(const Color& c) {
    return {GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), c.a};
}

}  // namespace gk
