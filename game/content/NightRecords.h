#pragma once
// The campaign's five nights as first tuning: night 1 forgiving, night 5 hard.

#include <array>

#include "game/progress/NightSettings.h"

namespace gk::content {

inline constexpr int kNightCount = 5;

// The records in night order (index 0 is night 1).
[[nodiscard]] const std::array<NightSettings, kNightCount>& NightRecords();

}  // namespace gk::content
