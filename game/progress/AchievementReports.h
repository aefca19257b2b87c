#pragma once
// The achievement and score reports to the games service and their result callbacks. A report
// made while no games service is active fails at once (its callback runs inside the call with
// false). Results change only the achievement bookkeeping of PlayerPreferences and its pending
// counters.

#include <array>
#include <cstdint>
#include <string>

#include "game/progress/Achievements.h"
#include "game/progress/GamesService.h"

namespace gk {

class AchievementReports {
public:
    // The games service's configured identifier of each achievement, in enumeration order.
    static const std::array<std::string, kAchievementCount> achievementsAndroid;
    // The names used by the other phone platform's games service, in enumeration order.
    static const std::array<std::string, kAchievementCount> achievementsIOS;
    // The configured identifier of the leaderboard of nights won.
    static const std::string leaderboardNightsWon;

    static void ReportAchievementProgress(Achievements achievementID, double progress);
    static void ReportIncrementalAchievementProgress(Achievements achievementID, int32_t steps,
                                                     int32_t origSteps);
    static void ReportScoreProgress(int64_t score);

    // The result callbacks (public so the bookkeeping can be driven without a service). An
    // incremental report took origSteps events from its pending counter (steps when origSteps
    // is below 0); its answer tells PlayerPreferences whether they have arrived.
    static void OnAchievementReported(Achievements achievementID, double progress, bool success);
    static void OnIncrementalAchievementReported(Achievements achievementID, int32_t steps,
                                                 int32_t origSteps, bool success);
    static void OnScoreReported(bool success);
    // "100" for 100.0, "12.5" for 12.5: the progress as the log shows it.
    [[nodiscard]] static std::string ProgressText(double progress);

private:
    static const GamesService::Callback& ScoreCallback();
};

}  // namespace gk
