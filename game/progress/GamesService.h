#pragma once
// The games service the game reports achievements and the leaderboard to. Backends: the local
// desktop service (game/shell/LocalGamesService) and, planned, the phone's own service.
//
// Every request answers later, through its callback, on the main thread between or within
// frames; nothing waits for an answer and several requests may be in flight at once. A request
// made while not signed in fails (its callback gets false).

#include <cstdint>
#include <functional>
#include <string>

namespace gk {

class GamesService {
public:
    using Callback = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    virtual void SetDebugLogging(bool enabled) = 0;
    // Makes this service the app's games platform (the one Current() answers).
    virtual void Activate() = 0;
    virtual void Authenticate(Callback onDone) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    // Sets an achievement's progress in percent (100 unlocks it; progress never goes down).
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                Callback onDone) = 0;
    // Adds steps to an incremental achievement (capped at its total).
    virtual void IncrementAchievement(const std::string& achievementId, int32_t steps,
                                      Callback onDone) = 0;
    // Posts a score to a leaderboard (the best score of the player stays).
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Callback onDone) = 0;

    // The service's own screens over the game: the achievements with their progress, and a
    // leaderboard. They show only while signed in; the service takes the back key while one is
    // up (the game leaves it alone then). A service without screens of its own shows nothing.
    virtual void ShowAchievementsUI() {}
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) { (void)leaderboardId; }
    [[nodiscard]] virtual bool IsShowingUI() const { return false; }

    // The activated service; none before one is activated.
    [[nodiscard]] static GamesService* Current() { return current; }
    static void SetCurrent(GamesService* service) { current = service; }
    // The service this build of the app talks to (the app installs it at start; the loader
    // activates it). None in a run without one.
    [[nodiscard]] static GamesService* Installed() { return installed; }
    static void Install(GamesService* service) { installed = service; }

private:
    static inline GamesService* current = nullptr;
    static inline GamesService* installed = nullptr;
};

}  // namespace gk
