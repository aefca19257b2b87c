// PlayerPreferences: statistics, the campaign's progress and the achievement reports.
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/progress/AchievementReports.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

SecuredInt* NightWins(PlayerPreferences& p, int night) {
    SecuredInt* wins[] = {&p.escape1wins, &p.escape2wins, &p.escape3wins, &p.escape4wins,
                          &p.escape5wins};
    return night >= 0 && night < PlayerPreferences::kNightCount ? wins[night] : nullptr;
}

SecuredInt* NightDeaths(PlayerPreferences& p, int night) {
    SecuredInt* deaths[] = {&p.escape1deaths, &p.escape2deaths, &p.escape3deaths, &p.escape4deaths,
                            &p.escape5deaths};
    return night >= 0 && night < PlayerPreferences::kNightCount ? deaths[night] : nullptr;
}

int32_t RoundedUp(double value) {
    return static_cast<int32_t>(std::ceil(value));
}

}  // namespace

void PlayerPreferences::SendOneShot(Achievements achievement) {
    if (achievementsReported[static_cast<size_t>(Index(achievement))]) return;
    AchievementReports::ReportAchievementProgress(achievement, 100.0);
}

// One batch from a pending counter: each achievement in turn while its rule holds (not flagged,
// fewer steps reported this run than its cap).
static void SendBatch(PlayerPreferences& p, std::initializer_list<Achievements> achievements,
                      int32_t pending, bool scaled = false) {
    if (pending <= 0) return;
    auto batch = std::make_shared<ReportBatch>();
    for (Achievements achievement : achievements) {
        const size_t i = static_cast<size_t>(Index(achievement));
        if (p.achievementsReported[i] || p.achievementStepsReported[i] >= Info(achievement).stepCap)
            continue;
        int32_t steps = pending;
        int32_t origSteps = -1;
        if (scaled && achievement == Achievements::fireman30000) {
            steps = RoundedUp(pending * 0.1);
            origSteps = pending;
        } else if (scaled && achievement == Achievements::fireman100000) {
            steps = RoundedUp(pending * 0.01);
            origSteps = pending;
        }
        AchievementReports::ReportIncrementalAchievementProgress(achievement, steps, origSteps,
                                                                 batch);
    }
}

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
    if (brokenBlocksCheck > 10) {
        brokenBlocksCheck = 0;
        SendBrokenBlocks();
    }
}

void PlayerPreferences::IncreaseFireman(float amount) {
    const int32_t added = RoundedUp(amount);
    fireman = fireman + added;
    firemanCheck += added;
    firemanToUpdate = firemanToUpdate + added;
    if (firemanCheck > 100) {
        firemanCheck = 0;
        SendFireman();
    }
}

void PlayerPreferences::SetVictoryNight() {
    if (SecuredInt* wins = NightWins(*this, CurrentNight())) ++*wins;
    SendVictoryNight();
    SetCurrentNight(CurrentNight() + 1);
    SetWinCount(WinCount() + 1);
    if (SignedIn()) AchievementReports::ReportScoreProgress(WinCount());
    SetSavedProgress(std::clamp(CurrentNight(), 0, kNightCount - 1));
}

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
    if (greenPeace > 0) SendOneShot(Achievements::greenpeace1);
    SendBatch(*this, {Achievements::greenpeace50, Achievements::greenpeace100}, greenPeaceToUpdate);
    greenPeaceToUpdate = 0;
}

void PlayerPreferences::SendOxygenAtMax() {
    if (!SignedIn()) return;
    SendBatch(*this,
              {Achievements::hospital2, Achievements::hospital200, Achievements::hospital600},
              hospitalToUpdate);
    hospitalToUpdate = 0;
}

void PlayerPreferences::SendBrokenBlocks() {
    if (!SignedIn()) return;
    SendBatch(*this, {Achievements::miner30, Achievements::miner500, Achievements::miner3000},
              brokenBlocksToUpdate);
    brokenBlocksToUpdate = 0;
}

void PlayerPreferences::SendFireman() {
    if (!SignedIn()) return;
    SendBatch(*this,
              {Achievements::fireman500, Achievements::fireman30000, Achievements::fireman100000},
              firemanToUpdate, true);
    firemanToUpdate = 0;
}

void PlayerPreferences::SendUnfriended() {
    if (!SignedIn()) return;
    if (NowSeconds() >= lastPlayedTimestamp + kUnfriendedSeconds)
        SendOneShot(Achievements::unfriended);
}

void PlayerPreferences::SendVictoryNight() {
    if (!SignedIn()) return;
    const int32_t night = CurrentNight();
    if (night < 0 || night >= kNightCount) return;
    SendOneShot(static_cast<Achievements>(night));
}

void PlayerPreferences::SendDieNight(bool byBomb, bool onlyCheck) {
    if (!SignedIn()) return;
    if (byBomb && !onlyCheck) SendOneShot(Achievements::boom1);
    SendBatch(*this, {Achievements::boom50, Achievements::boom500}, deathsByBombToUpdate);
    SendBatch(*this,
              {Achievements::dontscare10, Achievements::dontscare100, Achievements::dontscare1000},
              deathsToUpdate);
    // Reported deaths are cleared like every other pending counter: steps add up on the service,
    // so sending the running total again would count each death once per later report.
    deathsByBombToUpdate = 0;
    deathsToUpdate = 0;
}

}  // namespace gk
