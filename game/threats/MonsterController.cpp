/*
 * Update drives two separate clocks: the meter, ticked on some frames only, and the ambient scare
 * timer, which advances every frame while no scare is active. The meter leads to KillScare through
 * scareTimer, and the ambient timer leads to AmbientScare, which stays blocked until the Monster
 * it made calls EndAmbientScare. Ambient sounds run apart from both in the AmbientUpdate routine,
 * which SetActive starts and stops. All the draws share the engine's one random generator, so
 * adding or reordering a draw changes the rest of a seeded night.
 */
#include "game/threats/MonsterController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "game/links/CaptionLink.h"
#include "game/links/Rooms.h"
#include "game/links/TorchLink.h"

namespace gk {

void MonsterController::Start() {
    Engine& engine = GetEngine();
    game = NightLink::Find(engine.scene);
    playerPrefs = PlayerPreferences::Instance();
    // Seeded before the two draws below, so that the first delays are repeatable as well.
    engine.random.InitState(engine.ClockSeed() & 0xFFFFFFFFull);
    ambientScareDelay = engine.random.Range(ambientScareDelayMin, ambientScareDelayMax);
    ambientTimer = engine.random.Range(ambientDelayMin, ambientDelayMax);
    StartRoutine("AmbientUpdate", AmbientUpdate());  // ends at once: the night has not begun
    FillPool();
}

void MonsterController::Update() {
    if (!isActive || (game && game->IsPaused())) return;
    const float dt = GetEngine().time.DeltaTime();
    if (FrameCheck()) MeterTick(4.0f * dt);
    // A kill scare begun by this tick leaves the director off for the rest of the night.
    if (!isActive || isScareActive) return;
    ambientScareTimer += dt;
    if (ambientScareTimer > ambientScareDelay) AmbientScare();
}

// From 0 the counter wraps to 4 and the answer is true; the next four calls count 3, 2, 1, 0 and
// answer false. The very first call therefore ticks.
bool MonsterController::FrameCheck() {
    const int c = frameCounter - 1;
    frameCounter = c < 0 ? 4 : c;
    return c < 0;
}

// Fuel and target fuel are added before the comparison, so the threshold applies to their sum.
// With a threshold of 40 and a sum of 10, dark is 0.75 and the result lies three quarters of the
// way from the minimum to the maximum increment. A winded torch counts as empty, whatever its
// fuel.
float MonsterController::TorchTerm(const TorchLink& torch) const {
    const float f = torch.fuel + torch.TargetFuel();
    const float threshold = monsterMeterTorchTreshold;
    if (!(f < threshold) && !torch.IsWinded()) return 0.0f;
    const float left = torch.IsWinded() ? 0.0f : f;
    // Without a threshold only a blown-out torch feeds the meter, at the most.
    const float dark = threshold > 0.0f ? (threshold - left) / threshold : 1.0f;
    return monsterMeterTorchMinIncrement +
           (monsterMeterTorchMaxIncrement - monsterMeterTorchMinIncrement) * dark;
}

void MonsterController::MeterTick(float d) {
    // Tested before adding, so the tick that reaches 100 may go slightly past it; after that the
    // meter stops rising.
    if (monsterMeter < 100.0f) {
        float torches = 0.0f;
        for (int id = 1; id <= 4; ++id) {
            if (const TorchLink* torch = game ? game->TorchOf(id) : nullptr)
                torches += TorchTerm(*torch);
        }
        monsterMeter += d * (monsterMeterIncrement + torches);
    }
    if (curentScareOffDelay < monsterMeterScareOffDelay) curentScareOffDelay += d;
    if (game && game->CurrentRoom() == Rooms::tunnels && monsterMeter > 0.0f)
        monsterMeter -= d * monsterMeterTunnelsDecrement;
    if (monsterMeter > monsterMeterScareTreshold) {
        // The timer is not cleared when the meter sinks below the threshold: it pauses and goes on
        // from the same value next time.
        scareTimer += d;
        if (scareTimer > monsterMeterScareTimer) KillScare();
    }
}

// Needs a count of at least 1. With a count of 1 and last 0, the redraws run out and 0 is
// returned.
int MonsterController::DrawOtherThan(int count, int last) {
    Random& random = GetEngine().random;
    int index = random.Range(0, count);
    for (int redraw = 0; redraw < kMaxRedraws && index == last; ++redraw)
        index = random.Range(0, count);
    return index;
}

void MonsterController::KillScare() {
    // An ambient scare already under way postpones the roll. scareTimer is left as it is, so the
    // next tick above the threshold tries again.
    if (isScareActive && activeMonster && activeMonster->IsReadyToScare()) return;
    // Switched off ahead of the roll and back on if it fails, all within one call, so
    // AmbientUpdate does not notice. After a success it stays off, which ends that routine and the
    // meter too.
    isActive = false;
    Engine& engine = GetEngine();
    const float r = engine.random.Value();
    // With no kill scares to choose from, the roll cannot come up.
    if (r < monsterMeterScareChance * 0.01f && !killTemplates.empty()) {
        const int last = playerPrefs ? playerPrefs->LastKillScareIndex() : 0;
        const int index = DrawOtherThan(static_cast<int>(killTemplates.size()), last);
        if (playerPrefs) playerPrefs->SetLastKillScareIndex(index);
        engine.Instantiate(killTemplates[static_cast<size_t>(index)]);
        return;
    }
    isActive = true;
    scareTimer = 0.0f;
}

void MonsterController::FillPool() {
    for (size_t i = 0; i < scareTemplates.size(); ++i)
        monsterPoolList.push_back(static_cast<int>(i));
}

void MonsterController::AmbientScare() {
    Engine& engine = GetEngine();
    const float r = engine.random.Value();
    // The chance grows with the meter: a base of 20 and a meter of 50 succeed on 70 % of rolls. A
    // failed roll restarts the timer but keeps the same ambientScareDelay.
    if (!(r < (monsterMeterScareChance + monsterMeter) * 0.01f) || scareTemplates.empty()) {
        ambientScareTimer = 0.0f;
        return;
    }
    isScareActive = true;
    size_t pick = 0;
    if (!monsterPoolList.empty()) {
        pick =
            static_cast<size_t>(engine.random.Range(0, static_cast<int>(monsterPoolList.size())));
        lastRandomMonster = monsterPoolList[pick];
    } else {
        // The pool was empty, so after refilling each position holds its own number. That is why a
        // drawn position can be compared with lastRandomMonster, which is a template index.
        FillPool();
        pick = static_cast<size_t>(
            DrawOtherThan(static_cast<int>(monsterPoolList.size()), lastRandomMonster));
    }
    const int index = monsterPoolList[pick];
    monsterPoolList.erase(monsterPoolList.begin() + static_cast<std::ptrdiff_t>(pick));
    SceneObject& made = engine.Instantiate(scareTemplates[static_cast<size_t>(index)]);
    // Kept so that KillScare can ask whether this scare has begun.
    activeMonster = made.GetComponentInChildren<Monster>(true);
}

void MonsterController::EndAmbientScare() {
    isScareActive = false;
    ambientScareTimer = 0.0f;
    ambientScareDelay = GetEngine().random.Range(ambientScareDelayMin, ambientScareDelayMax);
}

Routine MonsterController::AmbientUpdate() {
    while (isActive) {
        if (ambientTimer <= 0.0f) {
            if (!ambientClips.empty()) {
                const int index =
                    DrawOtherThan(static_cast<int>(ambientClips.size()), lastAmbientSoundIndex);
                if (myAudio) {
                    myAudio->clip = ambientClips[static_cast<size_t>(index)];
                    myAudio->Play();
                    CaptionLink::Show(GetEngine().scene, Caption::MonsterNear);
                }
                lastAmbientSoundIndex = index;
            }
            ambientTimer = GetEngine().random.Range(ambientDelayMin, ambientDelayMax);
        }
        // Counts in quarter-second steps, so a delay of 15 takes 60 of them. The timer is a
        // member, so a countdown broken off by SetActive(false) resumes where it stopped.
        ambientTimer -= 0.25f;
        co_await WaitForSeconds(0.25f);
    }
}

void MonsterController::LowerScare(bool bonusActive) {
    // With no recharge time set the button is always fully charged.
    const float charge = monsterMeterScareOffDelay > 0.0f
                             ? Clamp01(curentScareOffDelay / monsterMeterScareOffDelay)
                             : 1.0f;
    // Halfway through the recharge the button takes half of monsterMeterScareOff, while the bonus
    // is always taken whole. The charge then drops to 0, so a second press straight after gets
    // little but the bonus.
    monsterMeter -=
        monsterMeterScareOff * charge + (bonusActive ? monsterMeterScareOffBonus : 0.0f);
    curentScareOffDelay = 0.0f;
}

void MonsterController::SetActive(bool state) {
    isActive = state;
    // Stopping first keeps a repeated SetActive(true) from running two AmbientUpdate loops, which
    // would count the shared timer down twice as fast.
    StopAllRoutines();
    if (state) StartRoutine("AmbientUpdate", AmbientUpdate());
}

}  // namespace gk
