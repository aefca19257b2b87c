/*
 * A random timer in Update triggers spawn attempts, and each attempt can fail on the limits, the
 * chance roll, a missing zone collider or a crowded spot. A spawned pair is given this controller
 * and its zone index, and hands them back through EyesDestroyed so that both counts fall again.
 * The list of live transforms is kept separately, for spacing and for chasing pairs away.
 */
#include "game/threats/EyesController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/threats/Eyes.h"

namespace gk {

void EyesController::Start() {
    // The counts share their index with eyesSpawn, so zones must be in place before Start and not
    // be added later.
    activeCountPerSpawn.assign(eyesSpawn.size(), 0);
    timer = 0.0f;
    GenerateTime();
}

void EyesController::GenerateTime() {
    timerTarget = GetEngine().random.Range(spawnTimeoutMin, spawnTimeoutMax);
}

void EyesController::Update() {
    // Switching off stops new spawns only; pairs already out carry on.
    if (!isActive) return;
    timer += GetEngine().time.DeltaTime();
    if (timer <= timerTarget) return;
    // The next interval is drawn before the attempt, so a failed attempt also waits a full
    // interval.
    timer = 0.0f;
    GenerateTime();
    GenerateEyes();
}

void EyesController::GenerateEyes() {
    if (activeCount >= maxActiveEyes) return;
    Random& random = GetEngine().random;
    // With a chance of 80, a roll of 0.5 gives 50 and passes, while 0.9 gives 90 and ends the
    // attempt.
    if (!(chanceToSpawn > random.Value() * 100.0f)) return;
    if (eyesSpawn.empty() || eyesTemplates.empty()) return;
    const int zone = random.Range(0, static_cast<int>(eyesSpawn.size()));
    // A full zone ends the attempt; no other zone is tried.
    if (activeCountPerSpawn[static_cast<size_t>(zone)] >= maxActiveEyesPerSpawn) return;
    const Handle<Transform>& spawn = eyesSpawn[static_cast<size_t>(zone)];
    const Collider* area = spawn ? spawn->GetGameObject().GetComponent<Collider>() : nullptr;
    if (!area) return;
    glm::vec3 spot;
    if (!GetRandomInBounds(spawn->Position(), area->WorldBounds(), spot)) return;

    activeCount += 1;
    activeCountPerSpawn[static_cast<size_t>(zone)] += 1;
    const Template& made =
        eyesTemplates[static_cast<size_t>(random.Range(0, static_cast<int>(eyesTemplates.size())))];
    SceneObject& pair = GetEngine().Instantiate(made, spot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (Eyes* eyes = pair.GetComponent<Eyes>()) eyes->SetController(this, zone);
    activeEyes.emplace_back(&pair.GetTransform());
}

void EyesController::CheckActiveEyes() {
    std::erase_if(activeEyes, [](const Handle<Transform>& eyes) { return !eyes; });
}

bool EyesController::GetRandomInBounds(glm::vec3 spawnPosition, const Bounds& bounds,
                                       glm::vec3& pos) {
    // Pruning must come first, because the distance test below dereferences every handle in the
    // list.
    CheckActiveEyes();
    Random& random = GetEngine().random;
    // Only the size of the bounds is used; the offsets are centred on the zone's position.
    const glm::vec3 half = (bounds.max - bounds.min) * 0.5f;
    for (int tryCount = 0; tryCount < kSpotTries; ++tryCount) {
        const float x = random.Range(-half.x, half.x);
        const float y = random.Range(-half.y, half.y);
        const float z = random.Range(-half.z, half.z);
        const glm::vec3 spot = spawnPosition + glm::vec3(x, y, z);
        const bool clear =
            std::none_of(activeEyes.begin(), activeEyes.end(), [&](const Handle<Transform>& eyes) {
                return glm::distance(eyes->Position(), spot) < safeDistance;
            });
        if (clear) {
            pos = spot;
            return true;
        }
    }
    return false;
}

bool EyesController::VanishEyes(int tunnelID) {
    bool chased = false;
    for (const Handle<Transform>& pair : activeEyes) {
        Eyes* eyes = pair ? pair->GetGameObject().GetComponent<Eyes>() : nullptr;
        if (!eyes || eyes->SpawnIndex() != tunnelID) continue;
        // Read before Hide clears the active flag, so pairs already on their last fade are hidden
        // but do not count as chased. EyesDestroyed leaves activeEyes alone, so this loop's list
        // is not altered by it.
        chased = chased || eyes->IsActive();
        eyes->Hide(true);
    }
    return chased;
}

void EyesController::EyesDestroyed(int spawnIndex) {
    activeCount -= 1;
    if (spawnIndex >= 0 && static_cast<size_t>(spawnIndex) < activeCountPerSpawn.size())
        activeCountPerSpawn[static_cast<size_t>(spawnIndex)] -= 1;
}

}  // namespace gk
