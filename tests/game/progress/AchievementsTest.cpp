#include <gmock/gmock.h>

#include <functional>

#include "ProgressFixture.h"
#include "game/progress/AchievementReports.h"

namespace gk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AchievementsTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        prefs = &Create();
        prefs->isAutenthicated = true;
    }
    PlayerPreferences* prefs = nullptr;
};

TEST_F(AchievementsTest, SignedOutEventsWaitAndTheCatchUpSendsThemOnce) {
    prefs->isAutenthicated = false;
    for (int i = 0; i < 3; ++i) prefs->IncreaseOxygenAtZero();
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 3);
    EXPECT_THAT(Requests(), IsEmpty());

    prefs->isAutenthicated = true;
    prefs->CheckAllAchievements();
    EXPECT_THAT(Requests(), ElementsAre("progress greenpeace1 100", "steps greenpeace50 3",
                                        "steps greenpeace100 3"));
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 0);
    service.AnswerAll(true);
    EXPECT_TRUE(prefs->achievementsReported[Index(Achievements::greenpeace1)]);
    EXPECT_EQ(prefs->achievementStepsReported[Index(Achievements::greenpeace50)], 3);
    prefs->CheckAllAchievements();
    EXPECT_THAT(Requests(), IsEmpty()) << "the catch-up runs once per run of the app";
}

TEST_F(AchievementsTest, BatchesAreSentWhenTheirCountPassesItsMark) {
    struct Case {
        const char* what;
        int events;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"10 blocks", 10, {}},
        {"11 blocks", 11, {"steps miner30 11", "steps miner500 11", "steps miner3000 11"}},
        {"101 fuel frames",
         101,
         {"steps fireman500 101", "steps fireman30000 11", "steps fireman100000 2"}},
    };
    for (const Case& c : cases) {
        PlayerPreferences fresh;
        fresh.isAutenthicated = true;
        service.requests.clear();
        for (int i = 0; i < c.events; ++i) {
            if (std::string(c.what).find("fuel") != std::string::npos) {
                fresh.IncreaseFireman(0.3f);  // any amount in (0, 1] counts 1
            } else {
                fresh.IncreaseBrokenBlock(false);
            }
        }
        EXPECT_EQ(Requests(), c.requests) << c.what;
    }
}

TEST_F(AchievementsTest, WinningTheFifthNightReportsFreedomAndKeepsTheSavedNightInRange) {
    prefs->SetCurrentNight(4);
    prefs->SetVictoryNight();
    EXPECT_THAT(Requests(), ElementsAre("progress freedom 100", "score nightsWon 1"));
    EXPECT_EQ(prefs->CurrentNight(), 5);
    EXPECT_EQ(prefs->SavedProgress(), 4);
    EXPECT_EQ(prefs->escape5wins, 1);
    EXPECT_EQ(prefs->WinCount(), 1);
    LogCapture log;
    service.AnswerAll(true);
    EXPECT_TRUE(log.Contains("Reported achievement freedom with 100"));
    EXPECT_TRUE(log.Contains("Reported score"));
}

// Each death is reported once: the pending death counts are cleared once sent.
TEST_F(AchievementsTest, EachDeathIsReportedAsOneStep) {
    prefs->SetDieNight(false);
    prefs->SetDieNight(false);
    EXPECT_THAT(Requests(), ElementsAre("steps dontscare10 1", "steps dontscare100 1",
                                        "steps dontscare1000 1", "steps dontscare10 1",
                                        "steps dontscare100 1", "steps dontscare1000 1"));
    service.requests.clear();
    prefs->SetDieNight(true);
    EXPECT_THAT(Requests(), ElementsAre("progress boom1 100", "steps boom50 1", "steps boom500 1"));
}

TEST_F(AchievementsTest, FailedBatchComesBackOnceIntoItsPendingCounter) {
    struct Case {
        const char* what;
        std::function<void(PlayerPreferences&)> event;
        SecuredInt PlayerPreferences::*pending;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"oxygen at zero", [](PlayerPreferences& p) { p.IncreaseOxygenAtZero(); },
         &PlayerPreferences::greenPeaceToUpdate, 1},
        {"oxygen at max", [](PlayerPreferences& p) { p.IncreaseOxygenAtMax(); },
         &PlayerPreferences::hospitalToUpdate, 1},
    };
    for (const Case& c : cases) {
        service.requests.clear();
        c.event(*prefs);
        auto firstBatch = service.requests;
        service.requests.clear();
        c.event(*prefs);
        EXPECT_EQ((*prefs).*c.pending, 0) << c.what;
        // Every report of the first event fails, the second event's succeed: one event is
        // pending again, not one per failed report.
        for (auto& r : firstBatch) r.onDone(false);
        service.AnswerAll(true);
        EXPECT_EQ((*prefs).*c.pending, c.expected) << c.what;
        (*prefs).*c.pending = 0;
    }
    // hospital2 alone failing gives nothing back.
    AchievementReports::OnIncrementalAchievementReported(Achievements::hospital2, 4, -1, false);
    EXPECT_EQ(prefs->HospitalToUpdate(), 0);
    // A failed fireman report gives back the pending amount its steps came from.
    AchievementReports::OnIncrementalAchievementReported(Achievements::fireman30000, 11, 101,
                                                         false);
    EXPECT_EQ(prefs->FiremanToUpdate(), 101);
}

TEST_F(AchievementsTest, ReportsStopAtTheRunsCapAndForFlaggedOneShots) {
    prefs->achievementStepsReported[Index(Achievements::hospital2)] = 2;
    prefs->achievementsReported[Index(Achievements::escaped1)] = true;
    prefs->IncreaseOxygenAtMax();
    prefs->SetVictoryNight();
    EXPECT_THAT(Requests(),
                ElementsAre("steps hospital200 1", "steps hospital600 1", "score nightsWon 1"));
}

TEST_F(AchievementsTest, UnfriendedNeedsTenDaysAway) {
    prefs->lastPlayedTimestamp = prefs->NowSeconds() - PlayerPreferences::kUnfriendedSeconds + 60;
    prefs->SendUnfriended();
    EXPECT_THAT(Requests(), IsEmpty());
    prefs->lastPlayedTimestamp -= 61;
    prefs->SendUnfriended();
    EXPECT_THAT(Requests(), ElementsAre("progress unfriended 100"));
}

}  // namespace
}  // namespace gk
