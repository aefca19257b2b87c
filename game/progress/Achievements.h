#pragma once
// The 24 achievements, in the fixed order of the games service's configuration, and what kind
// of report each takes.

#include <array>
#include <cstdint>
#include <string_view>

namespace gk {

enum class Achievements : int32_t {
    escaped1,
    escaped2,
    escaped3,
    escaped4,
    freedom,
    boom1,
    boom50,
    boom500,
    greenpeace1,
    greenpeace50,
    greenpeace100,
    dontscare10,
    dontscare100,
    dontscare1000,
    hospital2,
    hospital200,
    hospital600,
    miner30,
    miner500,
    miner3000,
    fireman500,
    fireman30000,
    fireman100000,
    unfriended,
};

inline constexpr int kAchievementCount = 24;

// One entry per achievement, in enumeration order.
struct AchievementInfo {
    std::string_view enumName;  // the enumeration value's name, for the log
    std::string_view name;      // the name on the other phone platform's games service
    int32_t stepCap;  // incremental: reports stop once this run reported this many; 0: one-shot
};

inline constexpr std::array<AchievementInfo, kAchievementCount> kAchievementInfo = {{
    {"escaped1", "Escaped1", 0},
    {"escaped2", "Escaped2", 0},
    {"escaped3", "Escaped3", 0},
    {"escaped4", "Escaped4", 0},
    {"freedom", "Freedom", 0},
    {"boom1", "Boom1", 0},
    {"boom50", "Boom50", 50},
    {"boom500", "Boom500", 500},
    {"greenpeace1", "NeedGreenpeace1", 0},
    {"greenpeace50", "NeedGreenpeace50", 50},
    {"greenpeace100", "NeedGreenpeace100", 100},
    {"dontscare10", "DontScareMe10", 10},
    {"dontscare100", "DontScareMe100", 100},
    {"dontscare1000", "DontScareMe1000", 1000},
    {"hospital2", "Hospital2", 2},
    {"hospital200", "Hospital200", 200},
    {"hospital600", "Hospital600", 600},
    {"miner30", "Miner30", 30},
    {"miner500", "Miner500", 500},
    {"miner3000", "Miner3000", 3000},
    {"fireman500", "Fireman500", 500},
    {"fireman30000", "Fireman30000", 3000},
    {"fireman100000", "Fireman100000", 10000},
    {"unfriended", "Unfriended", 0},
}};

[[nodiscard]] constexpr int Index(Achievements achievement) {
    return static_cast<int>(achievement);
}
[[nodiscard]] constexpr const AchievementInfo& Info(Achievements achievement) {
    return kAchievementInfo[static_cast<size_t>(Index(achievement))];
}

}  // namespace gk
