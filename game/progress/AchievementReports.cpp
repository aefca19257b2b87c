/*
 * Sends achievement progress, incremental steps and scores to the current games service and
 * handles the answers. Each achievement request packs its own arguments into its callback, so
 * answers may come back late or out of order without a table of open requests. With no current
 * service, the same callback gets false before the request returns, so success and failure end in
 * one handler per kind of report. The handlers log the result, and those for achievements pass it
 * on to PlayerPreferences if one can be found.
 */
#include "game/progress/AchievementReports.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

// The text shown in the log is also part of the identifier sent: index 5 gives
// "gloamkeep.achievement.boom1", so editing an enumName addresses a different achievement.
std::array<std::string, kAchievementCount> ServiceIdentifiers() {
    std::array<std::string, kAchievementCount> ids;
    for (size_t i = 0; i < ids.size(); ++i) {
        ids[i] = "gloamkeep.achievement." + std::string(kAchievementInfo[i].enumName);
    }
    return ids;
}

std::array<std::string, kAchievementCount> PlatformNames() {
    std::array<std::string, kAchievementCount> names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = std::string(kAchievementInfo[i].name);
    return names;
}

std::string EnumName(Achievements achievement) {
    return std::string(Info(achievement).enumName);
}

// The object tagged "PlayerPreferences" in the loaded scenes, found by tag as the failure
// path does; none outside an engine.
PlayerPreferences* TaggedPreferences() {
    Engine* engine = SingletonSearch::GetEngine();
    if (engine == nullptr) return nullptr;
    SceneObject* object = engine->scene.FindWithTag(PlayerPreferences::kTag);
    return object ? object->GetComponent<PlayerPreferences>() : nullptr;
}

}  // namespace

// Built from the constexpr kAchievementInfo, so the result does not depend on which source file
// initializes its globals first.
const std::array<std::string, kAchievementCount> AchievementReports::achievementsAndroid =
    ServiceIdentifiers();
const std::array<std::string, kAchievementCount> AchievementReports::achievementsIOS =
    PlatformNames();
const std::string AchievementReports::leaderboardNightsWon = "gloamkeep.leaderboard.nightsWon";

std::string AchievementReports::ProgressText(double progress) {
    char buffer[32];
    // Only the characters up to end are text, so the string is built from that range and not from
    // the whole buffer.
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, progress);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void AchievementReports::ReportAchievementProgress(Achievements achievementID, double progress) {
    // Captured by value, since the answer can arrive frames after this call has returned.
    auto onDone = [achievementID, progress](bool success) {
        OnAchievementReported(achievementID, progress, success);
    };
    GamesService* service = GamesService::Current();
    if (service == nullptr) {
        onDone(false);
        return;
    }
    service->ReportProgress(achievementsAndroid[static_cast<size_t>(Index(achievementID))],
                            progress, onDone);
}

// Only steps goes to the service; origSteps travels in the callback. With steps 5 and origSteps 50
// the service adds 5, and the answer settles 50 events of the pending counter.
void AchievementReports::ReportIncrementalAchievementProgress(Achievements achievementID,
                                                              int32_t steps, int32_t origSteps) {
    auto onDone = [achievementID, steps, origSteps](bool success) {
        OnIncrementalAchievementReported(achievementID, steps, origSteps, success);
    };
    GamesService* service = GamesService::Current();
    if (service == nullptr) {
        onDone(false);
        return;
    }
    service->IncrementAchievement(achievementsAndroid[static_cast<size_t>(Index(achievementID))],
                                  steps, onDone);
}

// One shared callback serves every score, because its answer carries nothing about the request.
const GamesService::Callback& AchievementReports::ScoreCallback() {
    static const GamesService::Callback callback = [](bool success) { OnScoreReported(success); };
    return callback;
}

void AchievementReports::ReportScoreProgress(int64_t score) {
    GamesService* service = GamesService::Current();
    if (service == nullptr) {
        ScoreCallback()(false);
        return;
    }
    service->ReportScore(score, leaderboardNightsWon, ScoreCallback());
}

void AchievementReports::OnAchievementReported(Achievements achievementID, double progress,
                                               bool success) {
    if (!success) {
        Log::Info("Failed to report achievement " + EnumName(achievementID));
        return;
    }
    Log::Info("Reported achievement " + EnumName(achievementID) + " with " +
              ProgressText(progress));
    // Partial progress is only logged: 99.5 leaves the flag alone, 100.0 sets it.
    if (progress < 100.0) return;
    if (PlayerPreferences* prefs = PlayerPreferences::Instance()) {
        prefs->AchievementsReported()[static_cast<size_t>(Index(achievementID))] = true;
    }
}

void AchievementReports::OnIncrementalAchievementReported(Achievements achievementID, int32_t steps,
                                                          int32_t origSteps, bool success) {
    // A negative origSteps means the events equal the steps: steps 3 with -1 settles 3, while an
    // origSteps of 0 settles 0.
    const int32_t amount = origSteps >= 0 ? origSteps : steps;
    if (success) {
        Log::Info("Reported achievement " + EnumName(achievementID) + " with " +
                  std::to_string(steps));
        if (PlayerPreferences* prefs = PlayerPreferences::Instance()) {
            // This total counts steps as the service received them, whereas amount is in events of
            // the pending counter, so the two can differ.
            prefs->AchievementStepsReported()[static_cast<size_t>(Index(achievementID))] += steps;
            prefs->OnPendingReported(achievementID, amount);
        }
        return;
    }
    Log::Info("Failed to report achievement " + EnumName(achievementID));
    if (PlayerPreferences* prefs = TaggedPreferences())
        prefs->OnPendingFailed(achievementID, amount);
}

void AchievementReports::OnScoreReported(bool success) {
    Log::Info(success ? "Reported score" : "Failed to report score");
}

}  // namespace gk
