/*
 * Raises game events on PlayerPreferences and checks which reports reach a scripted games service
 * and what is still owed afterwards. An event adds to a pending count, a report takes the count to
 * the service as a request, and the answer settles it: success clears what was delivered, failure
 * leaves it pending for a later batch or for CheckAllAchievements(). Requests() shows the
 * unanswered requests as text, and answering them empties that list, so a test compares one batch
 * before answering it and then looks at the next. The service and the store come from the fixture,
 * which the tests also use to play a restart or a paused app.
 */
#include <gmock/gmock.h>

#include <functional>

#include "ProgressFixture.h"
#include "game/progress/AchievementReports.h"

namespace gk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Signs the player in before each test, so events are reported as they happen; tests of the
// signed-out case turn the flag off again first. prefs points at a component whose object the
// engine can destroy, so a test that plays a restart must go on with the new instance instead.
class AchievementsTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        prefs = &Create();
        prefs->isAutenthicated = true;
    }
    PlayerPreferences* prefs = nullptr;
};

// Answers every request made so far: those for the named achievements fail, the others succeed.
void AnswerFailing(ScriptedGamesService& service, std::vector<std::string> failing) {
    // The names are captured by value, so the answering function doesn't depend on the argument's
    // lifetime.
    service.AnswerEach([failing](const ScriptedGamesService::Request& request) {
        for (const std::string& name : failing) {
            // The dot ties the match to the whole last part of the id, so a name can't match a
            // longer one that merely ends in the same text. Matching at the end also keeps
            // dontscare10 apart from dontscare100.
            if (request.id.ends_with("." + name)) return false;
        }
        return true;
    });
}

TEST_F(AchievementsTest, SignedOutEventsWaitAndTheCatchUpSendsThemOnce) {
    prefs->isAutenthicated = false;
    // Signed out, the three events raise the pending count to 3 and no request is made.
    for (int i = 0; i < 3; ++i) prefs->IncreaseOxygenAtZero();
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 3);
    EXPECT_THAT(Requests(), IsEmpty());

    prefs->isAutenthicated = true;
    prefs->CheckAllAchievements();
    // One pending count feeds three achievements: greenpeace1 is complete with the first event and
    // is sent as 100 percent, while the other two are sent the 3 events as steps.
    EXPECT_THAT(Requests(), ElementsAre("progress greenpeace1 100", "steps greenpeace50 3",
                                        "steps greenpeace100 3"));
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 3) << "pending until the reports are answered";
    service.AnswerAll(true);
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 0);
    // A successful answer is recorded in two ways: a one-shot sets its flag, a stepped achievement
    // adds the steps it was sent to its total.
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
    // A batch goes out when the count exceeds its mark, not when it reaches it: 10 blocks send
    // nothing and the 11th sends all 11. Fuel goes at 101, scaled for each achievement and rounded
    // up: 101 for fireman500, 101 / 10 = 10.1 so 11 for fireman30000, and 101 / 100 = 1.01 so 2
    // for fireman100000.
    const std::vector<Case> cases = {
        {"10 blocks", 10, {}},
        {"11 blocks", 11, {"steps miner30 11", "steps miner500 11", "steps miner3000 11"}},
        {"101 fuel frames",
         101,
         {"steps fireman500 101", "steps fireman30000 11", "steps fireman100000 2"}},
    };
    for (const Case& c : cases) {
        // A new instance for each case starts its counts at zero; with a shared one, the 10 blocks
        // of the first case would make the second reach its mark too early.
        PlayerPreferences fresh;
        fresh.isAutenthicated = true;
        // Nothing answers the requests here, so those of the previous case have to be dropped by
        // hand before this case is compared.
        service.requests.clear();
        for (int i = 0; i < c.events; ++i) {
            // The kind of event is picked by the case's text: a case whose name lacks "fuel"
            // breaks blocks.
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
    // Nights count from 0, so 4 is the fifth. The win moves the current night on to 5, but saved
    // progress stays at 4, the last night there is to play.
    prefs->SetCurrentNight(4);
    prefs->SetVictoryNight();
    EXPECT_THAT(Requests(), ElementsAre("progress freedom 100", "score nightsWon 1"));
    EXPECT_EQ(prefs->CurrentNight(), 5);
    EXPECT_EQ(prefs->SavedProgress(), 4);
    EXPECT_EQ(prefs->escape5wins, 1);
    EXPECT_EQ(prefs->WinCount(), 1);
    // Capturing starts after the win, so the two lines looked for are those written when the
    // service answers, not when the reports are sent.
    LogCapture log;
    service.AnswerAll(true);
    EXPECT_TRUE(log.Contains("Reported achievement freedom with 100"));
    EXPECT_TRUE(log.Contains("Reported score"));
}

// Each death is reported once: the pending death counts are cleared once sent.
TEST_F(AchievementsTest, EachDeathIsReportedAsOneStep) {
    // Neither death is answered before the next. If the first stayed in the count after being
    // sent, the second would go out as 2 steps instead of 1.
    prefs->SetDieNight(false);
    prefs->SetDieNight(false);
    EXPECT_THAT(Requests(), ElementsAre("steps dontscare10 1", "steps dontscare100 1",
                                        "steps dontscare1000 1", "steps dontscare10 1",
                                        "steps dontscare100 1", "steps dontscare1000 1"));
    service.requests.clear();
    prefs->SetDieNight(true);
    // A bomb death reports to the boom achievements and leaves the dontscare ones alone.
    EXPECT_THAT(Requests(), ElementsAre("progress boom1 100", "steps boom50 1", "steps boom500 1"));
}

TEST_F(AchievementsTest, FailedReportsLeaveTheirEventsPendingOnce) {
    struct Case {
        const char* what;
        std::function<void(PlayerPreferences&)> event;
        // A pointer to member lets one loop read and reset a different pending count for each
        // case.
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
        // The first event's requests are copied with their callbacks and taken off the service, so
        // that they can be failed separately from the second event's.
        auto firstBatch = service.requests;
        service.requests.clear();
        c.event(*prefs);
        // Both events are still in flight, and an event in flight counts as pending: 1 + 1 = 2.
        EXPECT_EQ((*prefs).*c.pending, 2) << c.what << ": nothing is answered yet";
        // Every report of the first event fails, the second event's succeed: one event is
        // pending again, not one per failed report.
        for (auto& r : firstBatch) r.onDone(false);
        service.AnswerAll(true);
        EXPECT_EQ((*prefs).*c.pending, c.expected) << c.what;
        (*prefs).*c.pending = 0;
    }
    // An answer for a report that was never sent changes nothing.
    AchievementReports::OnIncrementalAchievementReported(Achievements::hospital2, 4, -1, false);
    EXPECT_EQ(prefs->HospitalToUpdate(), 0);
}

// Each achievement is later sent only what it has not had yet, so across both batches every
// achievement counts each event once.
TEST_F(AchievementsTest, APartlyFailedBatchCountsEachReportOnce) {
    struct Case {
        const char* what;
        std::function<void(PlayerPreferences&)> event;
        int times;
        const char* failing;
        SecuredInt PlayerPreferences::*pending;
        std::vector<std::string> retry;
    };
    // The steps in retry are what each achievement still lacks after the second round. One that
    // took the first round gets the new events alone, and the failing one gets both: 1 + 1 = 2 for
    // hospital200, 11 + 11 = 22 for miner500. For fireman30000 the rounding is done on the sum,
    // 202 / 10 = 20.2 so 21, where rounding each round separately would give 11 + 11 = 22.
    const std::vector<Case> cases = {
        {"oxygen at max",
         [](PlayerPreferences& p) { p.IncreaseOxygenAtMax(); },
         1,
         "hospital200",
         &PlayerPreferences::hospitalToUpdate,
         {"steps hospital2 1", "steps hospital200 2", "steps hospital600 1"}},
        {"blocks",
         [](PlayerPreferences& p) { p.IncreaseBrokenBlock(false); },
         11,
         "miner500",
         &PlayerPreferences::brokenBlocksToUpdate,
         {"steps miner30 11", "steps miner500 22", "steps miner3000 11"}},
        // fireman30000 takes a tenth of the fuel, rounded up, of all 202 units it has not had.
        {"fuel",
         [](PlayerPreferences& p) { p.IncreaseFireman(1.0f); },
         101,
         "fireman30000",
         &PlayerPreferences::firemanToUpdate,
         {"steps fireman500 101", "steps fireman30000 21", "steps fireman100000 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.times; ++i) c.event(*prefs);
        AnswerFailing(service, {c.failing});
        // The shared count can't drop while one of its achievements lacks the events, even though
        // the other two have them.
        EXPECT_EQ((*prefs).*c.pending, c.times) << "one achievement has not had them";
        // The 11 blocks still pending are already past the mark of 10, yet the new ones go out as
        // one batch at the 11th. The mark is therefore measured on events not yet put in a batch,
        // not on the whole pending count.
        for (int i = 0; i < c.times; ++i) c.event(*prefs);
        EXPECT_EQ(Requests(), c.retry);
        service.AnswerAll(true);
        EXPECT_EQ((*prefs).*c.pending, 0);
    }
    for (Achievements a : {Achievements::hospital2, Achievements::hospital200,
                           Achievements::hospital600, Achievements::fireman500}) {
        // The index tells fireman500 from the hospital achievements: it had two rounds of 101
        // units, 202 steps, and they had two rounds of one event, 2 steps.
        EXPECT_EQ(prefs->achievementStepsReported[Index(a)], Index(a) >= 20 ? 202 : 2)
            << Info(a).enumName;
    }
}

// A report that fails before the call returns (no service to take it) keeps its events.
TEST_F(AchievementsTest, AFailureAnsweredInsideTheReportCallKeepsItsEventsPending) {
    GamesService::SetCurrent(nullptr);
    prefs->IncreaseOxygenAtZero();
    prefs->IncreaseOxygenAtMax();
    // 11 blocks and 101 units of fuel are the first counts that send a batch, so these events too
    // meet the failing call instead of just waiting below their mark.
    for (int i = 0; i < 11; ++i) prefs->IncreaseBrokenBlock(false);
    for (int i = 0; i < 101; ++i) prefs->IncreaseFireman(1.0f);
    prefs->SetDieNight(false);
    prefs->SetDieNight(true);
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 1);
    EXPECT_EQ(prefs->HospitalToUpdate(), 1);
    EXPECT_EQ(prefs->BrokenBlocksToUpdate(), 11);
    EXPECT_EQ(prefs->FiremanToUpdate(), 101);
    EXPECT_EQ(prefs->deathsToUpdate, 1);
    EXPECT_EQ(prefs->deathsByBombToUpdate, 1);

    // With the service current again, the catch-up sends the waiting events of all the kinds in
    // one pass, with fuel scaled as in a normal batch: 101, 11 and 2.
    service.Activate();
    prefs->CheckAllAchievements();
    EXPECT_THAT(
        Requests(),
        ElementsAre("progress greenpeace1 100", "steps greenpeace50 1", "steps greenpeace100 1",
                    "steps hospital2 1", "steps hospital200 1", "steps hospital600 1",
                    "steps miner30 11", "steps miner500 11", "steps miner3000 11", "steps boom50 1",
                    "steps boom500 1", "steps dontscare10 1", "steps dontscare100 1",
                    "steps dontscare1000 1", "steps fireman500 101", "steps fireman30000 11",
                    "steps fireman100000 2"));
}

TEST_F(AchievementsTest, AFailedDeathReportIsSentAgainWithTheNextDeathAndTheOthersAreNot) {
    // Plain deaths and bomb deaths have separate counts, but a death of either kind also sends
    // what the other still owes. The bomb death below therefore carries the dontscare10 step that
    // failed, and the plain death after it carries the boom50 step.
    prefs->SetDieNight(false);
    AnswerFailing(service, {"dontscare10"});
    EXPECT_EQ(prefs->deathsToUpdate, 1);
    prefs->SetDieNight(true);
    EXPECT_THAT(Requests(), ElementsAre("progress boom1 100", "steps boom50 1", "steps boom500 1",
                                        "steps dontscare10 1"));
    AnswerFailing(service, {"boom50"});
    EXPECT_EQ(prefs->deathsToUpdate, 0);
    EXPECT_EQ(prefs->deathsByBombToUpdate, 1);
    prefs->SetDieNight(false);
    EXPECT_THAT(Requests(), ElementsAre("steps boom50 1", "steps dontscare10 1",
                                        "steps dontscare100 1", "steps dontscare1000 1"));
    service.AnswerAll(true);
    EXPECT_EQ(prefs->deathsToUpdate, 0);
    EXPECT_EQ(prefs->deathsByBombToUpdate, 0);
    for (Achievements a :
         {Achievements::dontscare10, Achievements::dontscare100, Achievements::dontscare1000}) {
        // Two plain deaths give each dontscare achievement 2 steps. The retried dontscare10 ends
        // level with the others, and the bomb death in between adds nothing to them.
        EXPECT_EQ(prefs->achievementStepsReported[Index(a)], 2) << Info(a).enumName;
    }
    EXPECT_EQ(prefs->achievementStepsReported[Index(Achievements::boom50)], 1);
    EXPECT_EQ(prefs->achievementStepsReported[Index(Achievements::boom500)], 1);
}

// What a partly failed batch still owes is saved beside the record, and only that is sent after
// the next start; once it has arrived the store holds the record alone again.
TEST_F(AchievementsTest, WhatAPartlyFailedBatchOwesIsSavedAndSentAfterTheNextStart) {
    prefs->IncreaseOxygenAtMax();
    prefs->IncreaseOxygenAtMax();
    AnswerFailing(service, {"hospital600"});
    prefs->SavePrefs();
    EXPECT_EQ(Stored("hospitalToUpdate"), "2");
    // The record has 51 entries. The two extra ones belong to the achievements that are ahead of
    // the pending count; without them a restart would send the 2 events to all three again.
    EXPECT_EQ(store.Keys().size(), 51u + 2u) << "hospital2 and hospital200 have had the two";

    // Plays a restart. The destroyed object goes away when the frame runs, and Forget() clears the
    // static lookup so that the new instance can take its place.
    prefs->GetEngine().Destroy(prefs->GetGameObject());
    prefs->GetEngine().RunFrame();
    PlayerPreferences::Forget();
    PlayerPreferences& next = Create();
    next.isAutenthicated = true;
    next.CheckAllAchievements();
    EXPECT_THAT(Requests(), ElementsAre("steps hospital600 2"));
    service.AnswerAll(true);
    EXPECT_EQ(next.HospitalToUpdate(), 0);
    // With nothing owed, this save also removes the two extra entries, which brings the store back
    // to 51.
    next.SavePrefs();
    EXPECT_EQ(Stored("hospitalToUpdate"), "0");
    EXPECT_EQ(store.Keys().size(), 51u);
}

// An answer that arrives after the app went away is saved at once: the saved record still counts
// those events as pending, and an app ended while away would send them again.
TEST_F(AchievementsTest, AReportAnsweredWhileTheAppIsAwayIsSavedAtOnce) {
    prefs->IncreaseOxygenAtMax();
    engine->SendApplicationPause(true);
    // Saved with the report still unanswered, so the stored count is 1. The answer then has to
    // bring it to 0 and flush it without another call to SavePrefs().
    prefs->SavePrefs();
    EXPECT_EQ(Stored("hospitalToUpdate"), "1");
    service.AnswerAll(true);
    EXPECT_EQ(Stored("hospitalToUpdate"), "0");
    EXPECT_FALSE(store.HasPendingWrites());

    engine->SendApplicationPause(false);
    prefs->IncreaseOxygenAtMax();
    service.AnswerAll(true);
    EXPECT_EQ(Stored("hospitalToUpdate"), "0");
    EXPECT_FALSE(store.HasPendingWrites()) << "back in the foreground the record waits for a save";
    EXPECT_EQ(prefs->HospitalToUpdate(), 0);
}

TEST_F(AchievementsTest, ReportsStopAtTheRunsCapAndForFlaggedOneShots) {
    // hospital2 is complete at 2 steps, so a further event is reported just to the two larger
    // achievements. The flag on escaped1 likewise holds back its report, while the win still sends
    // its score.
    prefs->achievementStepsReported[Index(Achievements::hospital2)] = 2;
    prefs->achievementsReported[Index(Achievements::escaped1)] = true;
    prefs->IncreaseOxygenAtMax();
    prefs->SetVictoryNight();
    EXPECT_THAT(Requests(),
                ElementsAre("steps hospital200 1", "steps hospital600 1", "score nightsWon 1"));
}

TEST_F(AchievementsTest, UnfriendedNeedsTenDaysAway) {
    // The time away is first 60 seconds short of the limit, a margin for the test's own running
    // time. Moving the timestamp back by 61 then puts it one second past.
    prefs->lastPlayedTimestamp = prefs->NowSeconds() - PlayerPreferences::kUnfriendedSeconds + 60;
    prefs->SendUnfriended();
    EXPECT_THAT(Requests(), IsEmpty());
    prefs->lastPlayedTimestamp -= 61;
    prefs->SendUnfriended();
    EXPECT_THAT(Requests(), ElementsAre("progress unfriended 100"));
}

}  // namespace
}  // namespace gk
