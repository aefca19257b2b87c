/*
 * Simulates an online games service by queueing each request as a closure and running it some
 * frames later. The public request methods only call Queue; OnInputStep counts frames, runs the
 * due closures and passes each result to its callback. The closures change the in-memory maps
 * first and then write the same values to the store, from which the constructor reloads them.
 * Sign-in state and mode are read when a closure runs, not when the request is made. The screens
 * bypass the queue and open at once.
 */
#include "game/shell/LocalGamesService.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

namespace gk {
namespace {

// The whole text has to parse: "12" gives 12, while "12x", an empty text or a number out of range
// for T gives the fallback.
template <class T>
T Parsed(const std::string& text, T fallback) {
    T value{};
    auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value
                                                                                  : fallback;
}

std::string DoubleText(double value) {
    char buffer[32];
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
    // The fallback "0" is still a number that Parsed accepts at the next start.
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::optional<LocalGamesService::Mode> LocalGamesService::ParseMode(std::string_view text) {
    if (text == "ok") return Mode::Ok;
    if (text == "fail") return Mode::Fail;
    if (text == "offline") return Mode::Offline;
    if (text == "reports-fail") return Mode::ReportsFail;
    return std::nullopt;
}

LocalGamesService::LocalGamesService(const std::string& path, Mode mode,
                                     std::map<std::string, int32_t> definitions,
                                     std::vector<std::string> boards,
                                     PreferenceStore::Access access)
    : mode(mode) {
    auto opened = store.Open(path, access);
    if (PreferenceStore::ShouldReport(opened, access))
        Log::Warning("Games service: " + opened.message);
    // The given definitions decide which achievements exist; stored entries under other
    // identifiers are not loaded, and requests for them fail.
    for (const auto& [id, totalSteps] : definitions) {
        Achievement& a = achievements[id];
        a.totalSteps = totalSteps;
        a.progress = Parsed<double>(store.GetString("achievement." + id + ".progress"), 0.0);
        // A stored count is brought into the current range: 70 steps with a total of 50 load as
        // 50. The inner max keeps the upper bound from falling below the lower one when the total
        // is negative.
        a.steps = std::clamp(Parsed<int32_t>(store.GetString("achievement." + id + ".steps"), 0), 0,
                             std::max(totalSteps, 0));
        a.unlocked = store.GetString("achievement." + id + ".unlocked") == "1";
    }
    for (const std::string& id : boards) {
        leaderboards[id] = Parsed<int64_t>(store.GetString("leaderboard." + id + ".best"), 0);
    }
}

void LocalGamesService::Queue(std::string what, std::function<bool()> apply, Callback onDone) {
    // The delay is the same for each request, so the queue stays sorted by due frame and
    // OnInputStep need only look at its front. A request made at frame 10 is due at 13.
    replies.push_back({frame + kReplyFrames, std::move(apply), std::move(onDone), std::move(what)});
}

void LocalGamesService::OnInputStep() {
    ++frame;
    // An answer may make new requests; they queue behind and wait their own frames.
    while (!replies.empty() && replies.front().dueFrame <= frame) {
        // The reply is taken out before it runs, so its callback sees a queue that no longer
        // counts it and can add requests freely.
        Reply reply = std::move(replies.front());
        replies.pop_front();
        const bool success = reply.apply();
        if (debugLogging)
            Log::Info("Games service: " + reply.what + (success ? " done" : " failed"));
        if (reply.onDone) reply.onDone(success);
    }
}

void LocalGamesService::Authenticate(Callback onDone) {
    Queue(
        "sign-in",
        [this] {
            // A refused sign-in also ends an earlier one, since signedIn is overwritten either
            // way.
            signedIn = mode == Mode::Ok || mode == Mode::ReportsFail;
            return signedIn;
        },
        std::move(onDone));
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress,
                                       Callback onDone) {
    // The identifier and the value are captured by copy because the closure runs frames later,
    // when the caller's string may be gone. Capturing this is sound because the queue is a member
    // and goes with the service.
    Queue(
        "progress of " + achievementId,
        [this, achievementId, progress] {
            auto found = achievements.find(achievementId);
            if (RefusesReports() || found == achievements.end()) return false;
            Achievement& a = found->second;
            // Progress never moves backwards and stays within 0 to 100: with 40 stored, a report
            // of 25 leaves 40 and one of 130 gives 100.
            a.progress = std::clamp(std::max(a.progress, progress), 0.0, 100.0);
            if (a.progress >= 100.0) a.unlocked = true;
            store.SetString("achievement." + achievementId + ".progress", DoubleText(a.progress));
            store.SetString("achievement." + achievementId + ".unlocked", a.unlocked ? "1" : "0");
            Save();
            return true;
        },
        std::move(onDone));
}

void LocalGamesService::IncrementAchievement(const std::string& achievementId, int32_t steps,
                                             Callback onDone) {
    Queue(
        "steps of " + achievementId,
        [this, achievementId, steps] {
            auto found = achievements.find(achievementId);
            if (RefusesReports() || found == achievements.end()) return false;
            Achievement& a = found->second;
            // Refusing a total of 0 keeps achievements set by progress out of this path and
            // protects the division below.
            if (a.totalSteps <= 0 || steps <= 0) return false;
            // Added in 64 bits so that a large step count cannot overflow before the cap: 48 of 50
            // plus 5 gives 53, stored as 50.
            a.steps =
                static_cast<int32_t>(std::min<int64_t>(int64_t{a.steps} + steps, a.totalSteps));
            // Percent is derived from the steps, so 45 of 50 becomes 90.
            a.progress = 100.0 * a.steps / a.totalSteps;
            if (a.steps >= a.totalSteps) a.unlocked = true;
            store.SetString("achievement." + achievementId + ".steps", std::to_string(a.steps));
            store.SetString("achievement." + achievementId + ".progress", DoubleText(a.progress));
            store.SetString("achievement." + achievementId + ".unlocked", a.unlocked ? "1" : "0");
            Save();
            return true;
        },
        std::move(onDone));
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId,
                                    Callback onDone) {
    Queue(
        "score on " + leaderboardId,
        [this, score, leaderboardId] {
            auto found = leaderboards.find(leaderboardId);
            if (RefusesReports() || found == leaderboards.end()) return false;
            // A score that does not beat the best still succeeds, but writes nothing. A new board
            // starts at 0, so its first stored score must be above 0.
            if (score > found->second) {
                found->second = score;
                store.SetString("leaderboard." + leaderboardId + ".best", std::to_string(score));
                Save();
            }
            return true;
        },
        std::move(onDone));
}

void LocalGamesService::Save() {
    (void)store.Flush();  // a failed write is logged by the store and tried again at the next
}

void LocalGamesService::SetScreens(Engine& engine, ScreenBuilder builder) {
    screenEngine = &engine;
    screenBuilder = std::move(builder);
}

void LocalGamesService::ShowAchievementsUI() {
    Show(GamesServiceScreen::Kind::Achievements, {});
}

void LocalGamesService::ShowLeaderboardUI(const std::string& leaderboardId) {
    Show(GamesServiceScreen::Kind::Leaderboard, leaderboardId);
}

// Being signed out is logged, while a missing engine or builder ends the call silently.
void LocalGamesService::Show(GamesServiceScreen::Kind kind, const std::string& leaderboardId) {
    if (!signedIn) {
        Log::Info(std::string("Games service: not signed in, no ") + std::string(ScreenName(kind)) +
                  " to show");
        return;
    }
    if (!screenEngine || !screenBuilder) return;
    // The old screen lives until its destruction is carried out, so the handle is pointed at the
    // new one in this same call.
    if (GamesServiceScreen* old = shown.Get()) old->Close();
    SceneObject& object = screenEngine->CreateObject("GamesServiceScreen");
    GamesServiceScreen& screen = object.AddComponent<GamesServiceScreen>();
    screen.kind = kind;
    screen.leaderboardId = leaderboardId;
    // Registered before the builder runs, so ShownScreen already returns this screen while it is
    // being filled.
    shown = &screen;
    screenBuilder(screen, *this);
}

const GamesServiceScreen* LocalGamesService::ShownScreen() const {
    const GamesServiceScreen* screen = shown.Get();
    // A screen asked to close counts as gone, even though its object may still exist.
    return screen && !screen->IsClosing() ? screen : nullptr;
}

bool LocalGamesService::IsShowingUI() const {
    return ShownScreen() != nullptr;
}

LocalGamesService::Achievement LocalGamesService::GetAchievement(
    const std::string& achievementId) const {
    auto found = achievements.find(achievementId);
    // An unknown identifier yields a default entry, which looks the same as a known one with a
    // total of 0 and no progress.
    return found == achievements.end() ? Achievement{} : found->second;
}

int64_t LocalGamesService::BestScore(const std::string& leaderboardId) const {
    auto found = leaderboards.find(leaderboardId);
    return found == leaderboards.end() ? 0 : found->second;
}

}  // namespace gk
