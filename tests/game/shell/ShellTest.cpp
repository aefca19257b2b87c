/*
 * Covers the game's shell around play: rewarded ads, reminders, the crash mark, the loader and the
 * file-backed local services. The lifecycle tests build on the progress fixture and add a plugin
 * that records its calls, so pausing the engine or running the loader can be checked by what
 * reached the plugin, the store and the scripted games service. The local service tests need no
 * engine: they step the service by hand, then open a second object on the same file to see what
 * was really kept.
 */
#include <gmock/gmock.h>

#include "../progress/ProgressFixture.h"
#include "engine/ui/Localization.h"
#include "game/content/Scenes.h"
#include "game/shell/AdsController.h"
#include "game/shell/GamePreferences.h"
#include "game/shell/Loader.h"
#include "game/shell/LocalGamesService.h"
#include "game/shell/LocalNotificationPlugin.h"
#include "game/shell/Notifications.h"

namespace gk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AdsControllerTest, GrantsAtOnceRunningEndedThenWatchedThenCompletion) {
    AdsController ads;
    std::vector<std::string> order;
    // The hook is set to show that it stays silent: "started" is missing from the expected order,
    // because the grant comes at once without a video starting.
    AdsController::OnVideoStarted = [&] { order.push_back("started"); };
    AdsController::OnVideoEnded = [&] { order.push_back("ended"); };
    AdsController::OnVideoWatched = [&] { order.push_back("watched"); };
    ads.ShowRewardedAd(true, [&](bool granted) {
        order.push_back(granted ? "granted" : "refused");
        EXPECT_TRUE(ads.IsShowingAd()) << "in progress until the call returns";
    });
    EXPECT_THAT(order, ElementsAre("ended", "watched", "granted"));
    EXPECT_FALSE(ads.IsShowingAd());

    // The hooks are static and capture the local order by reference, so they must be cleared
    // before this test returns. Clearing them here also runs the second ad with no hooks and no
    // completion, which must still leave its log line.
    AdsController::OnVideoStarted = AdsController::OnVideoEnded = AdsController::OnVideoWatched =
        nullptr;
    LogCapture log;
    ads.ShowRewardedAd(false, nullptr);
    EXPECT_THAT(log.Lines(), ElementsAre(::testing::HasSubstr("The ad was successfully shown.")));
}

// Records the plugin calls as the phone's plugin would receive them.
class RecordingPlugin : public NotificationPlugin {
public:
    void SetNotification(int32_t id, const std::string& activity, int64_t delay,
                         const std::string& title, const std::string& message,
                         const std::string& ticker, int32_t sound, int32_t vibrate, int32_t lights,
                         const std::string& bigIcon, const std::string& smallIcon,
                         int32_t bgColor) override {
        // All arguments go into one line, so a single string comparison covers the whole call;
        // sound, vibrate and lights run together, as in 111.
        calls.push_back("set " + std::to_string(id) + " " + activity + " " + std::to_string(delay) +
                        " " + title + " [" + message + "|" + ticker + "] " + std::to_string(sound) +
                        std::to_string(vibrate) + std::to_string(lights) + " " + bigIcon + " " +
                        smallIcon + " " + std::to_string(bgColor));
    }
    void CancelNotification(int32_t id) override {
        calls.push_back("cancel " + std::to_string(id));
    }
    std::vector<std::string> calls;
};

class LifecycleTest : public ProgressFixture {
protected:
    // The base setup goes first because it opens the store and builds the engine that the
    // GamePreferences component needs. The plugin is registered by plain pointer, so TearDown has
    // to take it back before the fixture is destroyed.
    void SetUp() override {
        ProgressFixture::SetUp();
        NotificationPlugin::RegisterClass(Notifications::fullClassName, &plugin);
        GamePreferences::Forget();
        Localization::Instance().Clear();
        Localization::Instance().AddLanguage(
            "en", "English", {{"notif1", "one"}, {"notif2", "two"}, {"notif3", "three"}});
    }
    // The plugin and the installed service are let go while the objects behind them still exist.
    // GamePreferences is forgotten last, after the base teardown has destroyed the engine with its
    // components.
    void TearDown() override {
        NotificationPlugin::RegisterClass(Notifications::fullClassName, nullptr);
        GamesService::Install(nullptr);
        Localization::Instance().Clear();
        ProgressFixture::TearDown();
        GamePreferences::Forget();
    }
    GamePreferences& CreateGamePreferences() {
        return engine->CreateObject("GamePreferences").AddComponent<GamePreferences>();
    }
    RecordingPlugin plugin;
};

TEST_F(LifecycleTest, NoPluginClassMeansNothingHappens) {
    // This takes back the registration made in SetUp; the plugin object itself lives on, so its
    // empty list shows that neither call reached it.
    NotificationPlugin::RegisterClass(Notifications::fullClassName, nullptr);
    Notifications::ClearLocalNotifications();
    Notifications::ScheduleLocalNotificationAndroid(1, 10, "t", "m", {}, true, true, true, "i");
    EXPECT_TRUE(plugin.calls.empty());
}

TEST_F(LifecycleTest, BackgroundMarksTheRunSavesAndSchedulesTheSameRemindersEachTime) {
    Create();
    GamePreferences& game = CreateGamePreferences();
    // The mark is 1 while the game runs and 0 once it has gone to the background. The default of
    // -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt("Crashed", -1), 1);
    EXPECT_FALSE(store.HasPendingWrites()) << "written and flushed at once";
    EXPECT_EQ(engine->time.TargetFrameRate(), 30);
    EXPECT_NE(game.playerPrefs, nullptr);

    // Delays are in milliseconds: 172800000 is 2 days, 432000000 is 5 days and 864000000 is 10
    // days. The texts come from the notif1 to notif3 entries set up by the fixture.
    const std::string reminders[] = {
        "set 1 " + Notifications::activityClassName +
            " 172800000 Gloamkeep [one|one] 111 app_icon notify_icon_small 16729156",
        "set 2 " + Notifications::activityClassName +
            " 432000000 Gloamkeep [two|two] 111 app_icon notify_icon_small 16729156",
        "set 3 " + Notifications::activityClassName +
            " 864000000 Gloamkeep [three|three] 111 app_icon notify_icon_small 16729156",
    };
    engine->SendApplicationPause(true);
    EXPECT_EQ(store.GetInt("Crashed", -1), 0);
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(store.Keys().size(), 53u) << "51 record entries, the timestamp and Crashed";
    EXPECT_NEAR(std::stod(Stored("lastPlayedTimestamp")), engine->GetPlatform().WallClock(), 2.0);
    engine->SendApplicationPause(false);
    EXPECT_EQ(store.GetInt("Crashed", -1), 0) << "coming back does not mark the run again";
    engine->SendApplicationPause(true);
    // Six calls in all: each pause schedules the three reminders again under the same ids, and
    // coming back in between sends nothing to the plugin.
    EXPECT_THAT(plugin.calls, ElementsAre(reminders[0], reminders[1], reminders[2], reminders[0],
                                          reminders[1], reminders[2]));
}

class FakeClockLoaderTest : public LifecycleTest {};

TEST_F(FakeClockLoaderTest,
       LoaderCancelsRemindersSignsInWithoutWaitingAndOpensTheMenuAfterItsTime) {
    GamesService::Install(&service);
    RegisterScenes(engine->scenes);
    engine->scenes.LoadNow(0);
    engine->RunFrame();
    // The cancelled ids include 1 to 3, the ones used when the game goes to the background, so a
    // player who has returned gets no stale reminder.
    EXPECT_THAT(plugin.calls, ElementsAre("cancel 0", "cancel 1", "cancel 2", "cancel 3"));
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].kind, "sign-in");

    // 1/30 s frames: the menu is ready long before; it opens only once 0.2 + 2.5 s have passed.
    int frames = 1;
    // At 1/30 s a frame, 2.7 s is 81 frames and 2.9 s is 87. The cap of 200 ends the loop if the
    // menu fails to open, and the check below then reports it.
    while (engine->scenes.ActiveBuildIndex() == 0 && frames < 200) {
        engine->RunFrame();
        ++frames;
    }
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 1);
    EXPECT_GE(engine->time.GameTime(), 2.7f);
    EXPECT_LT(engine->time.GameTime(), 2.9f);
    PlayerPreferences* prefs = PlayerPreferences::Instance();
    ASSERT_NE(prefs, nullptr) << "survives the load";
    EXPECT_FALSE(prefs->isAutenthicated);

    // A sign-in answered after the menu shows still signs in and runs the catch-up.
    prefs->greenPeace = 1;
    // AnswerAll empties the request list before it runs the callbacks, so a report made from
    // within the sign-in callback stays in the list and is what Requests() shows below.
    service.AnswerAll(true);
    EXPECT_TRUE(prefs->isAutenthicated);
    EXPECT_FALSE(prefs->startCheck);
    EXPECT_THAT(Requests(), ElementsAre("progress greenpeace1 100"));
}

class LocalServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gk-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Each call uses the same file in the test's folder, so a service made after another one reads
    // what that one stored. "ten" is counted in steps up to 10, while "one" has no steps and is
    // unlocked by a progress report.
    std::unique_ptr<LocalGamesService> Service(LocalGamesService::Mode mode) {
        return std::make_unique<LocalGamesService>(
            (dir / "games.db").string(), mode,
            std::map<std::string, int32_t>{{"one", 0}, {"ten", 10}},
            std::vector<std::string>{"wins"});
    }
    std::filesystem::path dir;
};

TEST_F(LocalServicesTest, GamesServiceAnswersAFixedNumberOfFramesLaterAndKeepsItsState) {
    auto service = Service(LocalGamesService::Mode::Ok);
    std::vector<std::string> answers;
    auto note = [&](const char* what) {
        return
            [&answers, what](bool ok) { answers.push_back(std::string(what) + (ok ? "+" : "-")); };
    };
    // Asked for before any sign-in, so it is refused, though its answer still waits its full
    // number of frames and comes in the order of asking.
    service->IncrementAchievement("ten", 1, note("early steps"));
    service->Authenticate(note("sign-in"));
    // Starting at 1 makes this one step short of the reply delay, so no answer may have come yet;
    // the single step after the check brings both.
    for (int64_t i = 1; i < LocalGamesService::kReplyFrames; ++i) service->OnInputStep();
    EXPECT_TRUE(answers.empty());
    service->OnInputStep();
    EXPECT_THAT(answers, ElementsAre("early steps-", "sign-in+"));
    service->IncrementAchievement("ten", 7, note("steps"));
    // Two increments of 7 would make 14, but the count stops at 10 and the achievement unlocks.
    // Both requests are still answered with success.
    service->IncrementAchievement("ten", 7, note("steps"));
    service->ReportProgress("one", 100, note("one"));
    service->ReportProgress("unknown", 100, note("unknown"));
    service->ReportScore(3, "wins", note("score"));
    // A lower score is accepted as a report but doesn't replace the best one, which stays 3.
    service->ReportScore(2, "wins", note("score"));
    for (int64_t i = 0; i < LocalGamesService::kReplyFrames; ++i) service->OnInputStep();
    EXPECT_THAT(answers, ElementsAre("early steps-", "sign-in+", "steps+", "steps+", "one+",
                                     "unknown-", "score+", "score+"));
    // With the first service gone, the values checked below can come only from the file.
    service.reset();

    auto reopened = Service(LocalGamesService::Mode::Ok);
    EXPECT_EQ(reopened->GetAchievement("ten").steps, 10) << "capped at the total";
    EXPECT_TRUE(reopened->GetAchievement("ten").unlocked);
    EXPECT_TRUE(reopened->GetAchievement("one").unlocked);
    EXPECT_EQ(reopened->BestScore("wins"), 3);
}

TEST_F(LocalServicesTest, FailAndOfflineRefuseTheSignIn) {
    for (auto mode : {LocalGamesService::Mode::Fail, LocalGamesService::Mode::Offline}) {
        auto service = Service(mode);
        std::vector<bool> answers;
        service->Authenticate([&](bool ok) { answers.push_back(ok); });
        // Sent before the sign-in has been answered; it must still get its own refusal, so a
        // caller is not left waiting in either mode.
        service->ReportScore(1, "wins", [&](bool ok) { answers.push_back(ok); });
        for (int64_t i = 0; i < LocalGamesService::kReplyFrames; ++i) service->OnInputStep();
        EXPECT_THAT(answers, ElementsAre(false, false));
        EXPECT_FALSE(service->IsAuthenticated());
    }
    EXPECT_EQ(LocalGamesService::ParseMode("offline"), LocalGamesService::Mode::Offline);
    // An unknown name gives no mode at all instead of a default, which leaves the choice to the
    // caller.
    EXPECT_EQ(LocalGamesService::ParseMode("maybe"), std::nullopt);
}

TEST_F(LocalServicesTest, ReportsFailSignsInAndThenRefusesEveryReport) {
    auto service = Service(LocalGamesService::Mode::ReportsFail);
    std::vector<bool> answers;
    auto note = [&](bool ok) { answers.push_back(ok); };
    service->Authenticate(note);
    for (int64_t i = 0; i < LocalGamesService::kReplyFrames; ++i) service->OnInputStep();
    service->IncrementAchievement("ten", 3, note);
    service->ReportProgress("one", 100, note);
    service->ReportScore(4, "wins", note);
    for (int64_t i = 0; i < LocalGamesService::kReplyFrames; ++i) service->OnInputStep();
    // Only the sign-in succeeds. The refused reports must also leave no trace: the reopened
    // service below shows 0 steps although 3 were sent.
    EXPECT_THAT(answers, ElementsAre(true, false, false, false));
    EXPECT_TRUE(service->IsAuthenticated());
    service.reset();
    auto reopened = Service(LocalGamesService::Mode::Ok);
    EXPECT_EQ(reopened->GetAchievement("ten").steps, 0);
    EXPECT_FALSE(reopened->GetAchievement("one").unlocked);
    EXPECT_EQ(reopened->BestScore("wins"), 0);
    EXPECT_EQ(LocalGamesService::ParseMode("reports-fail"), LocalGamesService::Mode::ReportsFail);
}

TEST_F(LocalServicesTest, RemindersAreKeptForTheNextStartToCancel) {
    const std::string path = (dir / "notifications.db").string();
    {
        // The clock counts seconds and the delays milliseconds: 1000.5 plus 2000 ms is 1002.5,
        // kept as 1002, and plus 5000 ms is 1005.5, kept as 1005. The tab in the message checks
        // that such a character survives the file.
        LocalNotificationPlugin plugin(path, [] { return 1000.5; });
        plugin.SetNotification(2, "a", 5000, "Gloamkeep", "tab\there", "t", 1, 1, 1, "i", "s", 0);
        plugin.SetNotification(1, "a", 2000, "Gloamkeep", "first", "t", 1, 1, 1, "i", "s", 0);
    }
    // This clock is past both due times, yet the reminders are still listed, so an overdue one can
    // be cancelled at the next start. They come back as 1 then 2, though 2 was set first.
    LocalNotificationPlugin later(path, [] { return 5000.0; });
    EXPECT_THAT(later.Scheduled(),
                ElementsAre(LocalNotificationPlugin::Reminder{1, "Gloamkeep", "first", 1002},
                            LocalNotificationPlugin::Reminder{2, "Gloamkeep", "tab\there", 1005}));
    later.CancelNotification(1);
    // Nothing was set under id 0; cancelling it is harmless and leaves reminder 2 in place.
    later.CancelNotification(0);
    EXPECT_THAT(later.ScheduledIds(), ElementsAre(2));
}

TEST_F(LocalServicesTest, HeldChangesReachTheFileTogetherWhenTheOutermostEnds) {
    const std::string path = (dir / "notifications.db").string();
    LocalNotificationPlugin plugin(path, [] { return 1000.0; });
    // What a start would find in the file now (a copy: the running plugin holds the file).
    auto onDisk = [&] {
        const std::filesystem::path copy = dir / "copy.db";
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        // A plugin opened just to list ids can do without a clock. It is a temporary, gone before
        // the next call overwrites the copy.
        return LocalNotificationPlugin(copy.string(), nullptr).ScheduledIds();
    };
    // Holds nest: the two begins take the depth to 2, the first end brings it back to 1 and writes
    // nothing, and the last end reaches 0 and writes all three reminders together.
    plugin.BeginChanges();
    plugin.SetNotification(1, "a", 1000, "Gloamkeep", "one", "t", 1, 1, 1, "i", "s", 0);
    plugin.BeginChanges();
    plugin.SetNotification(2, "a", 1000, "Gloamkeep", "two", "t", 1, 1, 1, "i", "s", 0);
    plugin.EndChanges();
    EXPECT_THAT(onDisk(), IsEmpty()) << "an inner end keeps holding";
    // Set after the inner end but still inside the outer hold, so it must join the same write as
    // the first two.
    plugin.SetNotification(3, "a", 1000, "Gloamkeep", "three", "t", 1, 1, 1, "i", "s", 0);
    plugin.EndChanges();
    EXPECT_THAT(onDisk(), ElementsAre(1, 2, 3));
    plugin.CancelNotification(2);
    EXPECT_THAT(onDisk(), ElementsAre(1, 3)) << "nothing held: each change is written at once";
}

}  // namespace
}  // namespace gk
