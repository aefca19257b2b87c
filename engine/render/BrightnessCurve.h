#pragma once
// The player's brightness: a gamma curve laid over the final image as it goes to the screen.
// Each 8-bit channel value v becomes 255 x (v / 255)^(1 / gamma), rounded: a gamma above 1 lifts
// the mid-greys, below 1 sinks them, and black stays black and white stays white at any gamma.
// The GPU reads the same table, so a screenshot and the screen agree to the last step.

#include <array>
#include <cstdint>

namespace gk {

inline constexpr float kMinimumGamma = 0.5f;
inline constexpr float kMaximumGamma = 2.0f;

using BrightnessTable = std::array<uint8_t, 256>;

// The curve for a gamma (clamped to kMinimumGamma..kMaximumGamma; not a number gives 1).
[[nodiscard]] BrightnessTable MakeBrightnessTable(float gamma);
[[nodiscard]] bool IsIdentity(const BrightnessTable& table);

}  // namespace gk
