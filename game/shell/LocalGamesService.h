#pragma once
// The desktop's games service: a real service that runs inside the app. It keeps the player's
// achievements (progress in percent, steps of incremental ones, unlocked) and the best score of
// each leaderboard in a store file of its own in the data folder ("games-service.db").
//
// Every request is answered by its callback on the main thread exactly kReplyFrames frames after
// the frame it was made in (counted by the engine's input step, never by the clock), so a seeded
// run replays exactly. The answer and its effect on the stored state are decided when it is
// delivered, in the order the requests were made.
//
// A request not yet answered when the app closes is dropped without being carried out: the game
// still counts what it reported as pending and sends it again after the next start.
//
// Modes (the --games-service flag): Ok signs in and takes reports; Fail refuses every sign-in;
// Offline answers every request with a failure and writes nothing; ReportsFail signs in and then
// fails every report and writes nothing. A report while not signed in fails, as does one for an
// achievement or leaderboard the service does not know.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/store/PreferenceStore.h"
#include "game/progress/GamesService.h"
#include "game/shell/GamesServiceScreen.h"

namespace gk {

class LocalGamesService final : public GamesService, public EngineSystem {
public:
    enum class Mode { Ok, Fail, Offline, ReportsFail };
    static constexpr int64_t kReplyFrames = 3;

    struct Achievement {
        int32_t totalSteps = 0;  // 0: set by progress only
        double progress = 0.0;   // percent
        int32_t steps = 0;
        bool unlocked = false;
    };

    // achievements: identifier -> total steps (0 for one that is reported by progress). With
    // access ReadOnly (the saves cannot be written, and the player knows) nothing is kept, and
    // a file that is not there or cannot be written says nothing.
    LocalGamesService(const std::string& path, Mode mode,
                      std::map<std::string, int32_t> achievements,
                      std::vector<std::string> leaderboards,
                      PreferenceStore::Access access = PreferenceStore::Access::ReadWrite);

    void SetDebugLogging(bool enabled) override { debugLogging = enabled; }
    void Activate() override { SetCurrent(this); }
    void Authenticate(Callback onDone) override;
    [[nodiscard]] bool IsAuthenticated() const override { return signedIn; }
    void ReportProgress(const std::string& achievementId, double progress,
                        Callback onDone) override;
    void IncrementAchievement(const std::string& achievementId, int32_t steps,
                              Callback onDone) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Callback onDone) override;

    // Counts frames and delivers the answers that are due.
    void OnInputStep() override;

    // Its screens, laid out with the engine's UI by the builder the app gives (the screen's
    // object is made, and its kind set, before the builder fills it): shown over whatever scene
    // is loaded, one at a time, only while signed in.
    using ScreenBuilder = std::function<void(GamesServiceScreen&, const LocalGamesService&)>;
    void SetScreens(Engine& engine, ScreenBuilder builder);
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    [[nodiscard]] bool IsShowingUI() const override;
    // The screen shown now; null when none.
    [[nodiscard]] const GamesServiceScreen* ShownScreen() const;

    void SetMode(Mode value) { mode = value; }
    [[nodiscard]] Mode GetMode() const { return mode; }
    [[nodiscard]] Achievement GetAchievement(const std::string& achievementId) const;
    [[nodiscard]] int64_t BestScore(const std::string& leaderboardId) const;  // 0 when none
    [[nodiscard]] size_t PendingReplies() const { return replies.size(); }

    [[nodiscard]] static std::optional<Mode> ParseMode(std::string_view text);

private:
    struct Reply {
        int64_t dueFrame;
        std::function<bool()> apply;  // carries the request out and says whether it succeeded
        Callback onDone;
        std::string what;
    };

    void Queue(std::string what, std::function<bool()> apply, Callback onDone);
    [[nodiscard]] bool RefusesReports() const {
        return !signedIn || mode == Mode::Offline || mode == Mode::ReportsFail;
    }
    void Save();
    void Show(GamesServiceScreen::Kind kind, const std::string& leaderboardId);

    PreferenceStore store;
    std::map<std::string, Achievement> achievements;
    std::map<std::string, int64_t> leaderboards;
    std::deque<Reply> replies;
    int64_t frame = 0;
    Mode mode;
    bool signedIn = false;
    bool debugLogging = true;
    Engine* screenEngine = nullptr;
    ScreenBuilder screenBuilder;
    Handle<GamesServiceScreen> shown;
};

}  // namespace gk
