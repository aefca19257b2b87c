// PlayerPreferences: statistics, the campaign's progress and the achievement reports.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Assert.h"
#include "game/progress/AchievementReports.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

// Gives the win counter inside p itself, so the caller's increment lands in the progress; night 0
// is escape1wins. A night outside 0..kNightCount-1 gives null, and the range is tested before the
// table is indexed. The table holds five entries, so kNightCount may not exceed that.
SecuredInt* NightWins(PlayerPreferences& p, int night) {
    SecuredInt* wins[] = {&p.escape1wins, &p.escape2wins, &p.escape3wins, &p.escape4wins,
                          &p.escape5wins};
    return night >= 0 && night < PlayerPreferences::kNightCount ? wins[night] : nullptr;
}

// The same lookup for deaths, with the same null outside the range; callers test the pointer
// before counting.
SecuredInt* NightDeaths(PlayerPreferences& p, int night) {
    SecuredInt* deaths[] = {&p.escape1deaths, &p.escape2deaths, &p.escape3deaths, &p.escape4deaths,
                            &p.escape5deaths};
    return night >= 0 && night < PlayerPreferences::kNightCount ? deaths[night] : nullptr;
}

// A part of a step counts as a whole one: 0.01 gives 1 and 2.5 gives 3. The result has to fit an
// int32_t, since the cast is undefined beyond it.
int32_t RoundedUp(double value) {
    return static_cast<int32_t>(std::ceil(value));
}

// A pending counter and the incremental achievements it feeds, in the order they are reported.
struct PendingGroup {
    struct Member {
        Achievements achievement;
        double stepsPerEvent;  // the fireman achievements take a tenth and a hundredth, rounded up
    };
    // A pointer to member, so one shared table serves whichever PlayerPreferences is passed in.
    SecuredInt PlayerPreferences::*counter;
    std::vector<Member> members;
};

// Built at the first call and constant afterwards, so the references and pointers that the GroupOf
// functions return into it stay valid.
const std::vector<PendingGroup>& PendingGroups() {
    using A = Achievements;
    using P = PlayerPreferences;
    static const std::vector<PendingGroup> groups = {
        {&P::greenPeaceToUpdate, {{A::greenpeace50, 1.0}, {A::greenpeace100, 1.0}}},
        {&P::hospitalToUpdate, {{A::hospital2, 1.0}, {A::hospital200, 1.0}, {A::hospital600, 1.0}}},
        {&P::brokenBlocksToUpdate, {{A::miner30, 1.0}, {A::miner500, 1.0}, {A::miner3000, 1.0}}},
        {&P::firemanToUpdate,
         {{A::fireman500, 1.0}, {A::fireman30000, 0.1}, {A::fireman100000, 0.01}}},
        {&P::deathsByBombToUpdate, {{A::boom50, 1.0}, {A::boom500, 1.0}}},
        {&P::deathsToUpdate,
         {{A::dontscare10, 1.0}, {A::dontscare100, 1.0}, {A::dontscare1000, 1.0}}},
    };
    return groups;
}

const PendingGroup& GroupOf(SecuredInt PlayerPreferences::*counter) {
    for (const PendingGroup& group : PendingGroups()) {
        if (group.counter == counter) return group;
    }
    GK_ASSERT(false, "every pending counter has its group");
    return PendingGroups().front();
}

// Null for an achievement that no counter feeds, such as greenpeace1; the report callbacks use
// that to ignore one-shot achievements.
const PendingGroup* GroupOf(Achievements achievement) {
    for (const PendingGroup& group : PendingGroups()) {
        for (const PendingGroup::Member& member : group.members) {
            if (member.achievement == achievement) return &group;
        }
    }
    return nullptr;
}

// The rule of an incremental achievement: not flagged, fewer steps reported this run than its cap.
bool TakesReports(const PlayerPreferences& p, Achievements achievement) {
    const size_t i = static_cast<size_t>(Index(achievement));
    // The cap is exclusive: with a cap of 50, 49 reported steps still allow another report and 50
    // do not.
    return !p.achievementsReported[i] && p.achievementStepsReported[i] < Info(achievement).stepCap;
}

// Takes off the counter what every achievement of the group has had confirmed; one that takes no
// more reports counts as having had everything.
void Settle(PlayerPreferences& p, const PendingGroup& group) {
    const int32_t pending = p.*group.counter;
    // Starts at the whole counter and falls to the smallest confirmed amount in the group. With 7
    // pending and 5 and 3 confirmed, 3 are settled: the counter becomes 4 and the confirmed
    // amounts 2 and 0.
    int32_t settled = std::max(pending, 0);
    for (const PendingGroup::Member& member : group.members) {
        SecuredInt& reported = p.pendingReported[static_cast<size_t>(Index(member.achievement))];
        // Without this a finished achievement would hold the minimum at its old amount and the
        // counter could never come down for the others.
        if (!TakesReports(p, member.achievement)) reported = std::max(pending, 0);
        // Keeps the confirmed amount within 0..pending, so the subtraction below can make neither
        // it nor the counter negative.
        reported = std::clamp<int32_t>(reported, 0, std::max(pending, 0));
        settled = std::min<int32_t>(settled, reported);
    }
    if (settled <= 0) return;
    p.*group.counter = pending - settled;
    for (const PendingGroup::Member& member : group.members) {
        SecuredInt& reported = p.pendingReported[static_cast<size_t>(Index(member.achievement))];
        // Confirmed amounts count events still inside the counter, so both come down together. The
        // difference between them, which decides what is sent next, stays the same: 7 - 5 before,
        // 4 - 2 after.
        reported = reported - settled;
    }
}

// One batch from a pending counter: each achievement in turn while its rule holds, with the events
// it has neither had confirmed nor has in a report still unanswered.
void SendPending(PlayerPreferences& p, SecuredInt PlayerPreferences::*counter) {
    const PendingGroup& group = GroupOf(counter);
    // Has to come before the counter is read: Settle lowers the counter and the confirmed amounts
    // together, and an older, larger pending value would send confirmed events again.
    Settle(p, group);
    const int32_t pending = p.*counter;
    for (const PendingGroup::Member& member : group.members) {
        const size_t i = static_cast<size_t>(Index(member.achievement));
        if (!TakesReports(p, member.achievement)) continue;
        // With 12 pending, 4 confirmed and 5 in flight, 3 events go out. A second call before any
        // answer finds nothing left to send.
        const int32_t unsent = pending - p.pendingReported[i] - p.pendingInFlight[i];
        if (unsent <= 0) continue;
        const bool scaled = member.stepsPerEvent != 1.0;
        // 25 events make 3 steps at a tenth and 1 step at a hundredth.
        const int32_t steps = scaled ? RoundedUp(unsent * member.stepsPerEvent) : unsent;
        // Counted before the call: a failure may be answered inside it.
        p.pendingInFlight[i] += unsent;
        // Scaled steps no longer tell how many events they stand for, so the event count goes
        // along with them; -1 is passed when the two are equal.
        AchievementReports::ReportIncrementalAchievementProgress(member.achievement, steps,
                                                                 scaled ? unsent : -1);
    }
}

}  // namespace

// Does not set the flag itself, so a repeated call sends again until the flag is set elsewhere.
// The callers here check SignedIn first.
void PlayerPreferences::SendOneShot(Achievements achievement) {
    if (achievementsReported[static_cast<size_t>(Index(achievement))]) return;
    AchievementReports::ReportAchievementProgress(achievement, 100.0);
}

// Moves amount from in flight to confirmed and settles the group, which lowers the counter once
// the slowest achievement has caught up. The amount is in events, the unit SendPending added, not
// in scaled steps.
void PlayerPreferences::OnPendingReported(Achievements achievement, int32_t amount) {
    const PendingGroup* group = GroupOf(achievement);
    if (group == nullptr) return;
    const size_t i = static_cast<size_t>(Index(achievement));
    pendingInFlight[i] = std::max(pendingInFlight[i] - amount, 0);
    // Capped at the counter, as no more events can be confirmed than are pending.
    pendingReported[i] = std::min<int32_t>(pendingReported[i] + amount, this->*group->counter);
    Settle(*this, *group);
    if (isAway) SavePrefs();
}

// Takes the events out of flight without confirming them. Nothing is resent here; the counter
// still holds them, so the next SendPending for the group includes them.
void PlayerPreferences::OnPendingFailed(Achievements achievement, int32_t amount) {
    if (GroupOf(achievement) == nullptr) return;
    const size_t i = static_cast<size_t>(Index(achievement));
    pendingInFlight[i] = std::max(pendingInFlight[i] - amount, 0);
}

// The total and the pending counter rise even while signed out; the send then does nothing, and a
// later one made while signed in takes the events along.
void PlayerPreferences::IncreaseOxygenAtZero() {
    ++greenPeace;
    ++greenPeaceToUpdate;
    SendOxygenAtZero();
}

void PlayerPreferences::IncreaseOxygenAtMax() {
    ++hospital;
    ++hospitalToUpdate;
    SendOxygenAtMax();
}

void PlayerPreferences::IncreaseBrokenBlock(bool forceUpdate) {
    (void)forceUpdate;  // every caller passes it; the batch size alone decides
    ++brokenBlocks;
    ++brokenBlocksCheck;
    ++brokenBlocksToUpdate;
    // The eleventh block starts a batch. Only the check counter is reset; the pending one comes
    // down in Settle, so blocks broken while signed out are kept.
    if (brokenBlocksCheck > 10) {
        brokenBlocksCheck = 0;
        SendBrokenBlocks();
    }
}

void PlayerPreferences::IncreaseFireman(float amount) {
    // Rounded once, so the total, the check and the pending counter all rise by the same whole
    // number; an amount of 0.2 counts as 1.
    const int32_t added = RoundedUp(amount);
    fireman = fireman + added;
    firemanCheck += added;
    firemanToUpdate = firemanToUpdate + added;
    if (firemanCheck > 100) {
        // The overshoot is dropped from the check alone: at 90, adding 30 gives 120 and a batch,
        // and all 120 remain in firemanToUpdate.
        firemanCheck = 0;
        SendFireman();
    }
}

void PlayerPreferences::SetVictoryNight() {
    if (SecuredInt* wins = NightWins(*this, CurrentNight())) ++*wins;
    // Has to come before the night advances, because it picks the achievement from CurrentNight.
    SendVictoryNight();
    SetCurrentNight(CurrentNight() + 1);
    SetWinCount(WinCount() + 1);
    if (SignedIn()) AchievementReports::ReportScoreProgress(WinCount());
    // After the last night CurrentNight equals kNightCount, which is no playable index, so the
    // saved progress stays at kNightCount - 1.
    SetSavedProgress(std::clamp(CurrentNight(), 0, kNightCount - 1));
}

// A death goes either to the bomb counters or to the general ones, never to both, while the
// night's own counter takes either kind.
void PlayerPreferences::SetDieNight(bool byBomb) {
    if (SecuredInt* deaths = NightDeaths(*this, CurrentNight())) ++*deaths;
    if (byBomb) {
        SetDeathCountBomb(DeathCountBomb() + 1);
        ++deathsByBombToUpdate;
    } else {
        SetDeathCount(DeathCount() + 1);
        ++deathsToUpdate;
    }
    SendDieNight(byBomb, false);
}

void PlayerPreferences::CheckAllAchievements() {
    if (!startCheck) return;
    // Makes this run once for each time startCheck is set. The sends pick up what earlier play
    // left pending, such as fewer than eleven broken blocks.
    startCheck = false;
    SendOxygenAtZero();
    SendOxygenAtMax();
    SendBrokenBlocks();
    SendDieNight(false, false);
    SendFireman();
    SendUnfriended();
}

void PlayerPreferences::SendOxygenAtZero() {
    if (!SignedIn()) return;
    // The total is tested because CheckAllAchievements also comes here without a new event.
    if (greenPeace > 0) SendOneShot(Achievements::greenpeace1);
    SendPending(*this, &PlayerPreferences::greenPeaceToUpdate);
}

void PlayerPreferences::SendOxygenAtMax() {
    if (!SignedIn()) return;
    SendPending(*this, &PlayerPreferences::hospitalToUpdate);
}

void PlayerPreferences::SendBrokenBlocks() {
    if (!SignedIn()) return;
    SendPending(*this, &PlayerPreferences::brokenBlocksToUpdate);
}

void PlayerPreferences::SendFireman() {
    if (!SignedIn()) return;
    SendPending(*this, &PlayerPreferences::firemanToUpdate);
}

void PlayerPreferences::SendUnfriended() {
    if (!SignedIn()) return;
    // Exactly kUnfriendedSeconds since the last play is already enough.
    if (NowSeconds() >= lastPlayedTimestamp + kUnfriendedSeconds)
        SendOneShot(Achievements::unfriended);
}

void PlayerPreferences::SendVictoryNight() {
    if (!SignedIn()) return;
    const int32_t night = CurrentNight();
    if (night < 0 || night >= kNightCount) return;
    // The night's index is used as the enumerator's value, so the nights' achievements have to
    // keep the values 0..kNightCount-1 in night order.
    SendOneShot(static_cast<Achievements>(night));
}

void PlayerPreferences::SendDieNight(bool byBomb, bool onlyCheck) {
    if (!SignedIn()) return;
    // onlyCheck holds back just this one-shot report; both pending counters are sent in either
    // case, whatever the cause of death.
    if (byBomb && !onlyCheck) SendOneShot(Achievements::boom1);
    // The death counters come down as their reports arrive, like every other pending counter:
    // steps add up on the service, so sending the running totals would count old deaths again.
    SendPending(*this, &PlayerPreferences::deathsByBombToUpdate);
    SendPending(*this, &PlayerPreferences::deathsToUpdate);
}

}  // namespace gk
