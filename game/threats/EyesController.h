#pragma once
// Pairs of eyes in the dark of the tunnels. At random times it tries to put a pair at a random
// spot inside one of its spawn zones (one per torch tunnel, index i for tunnel i + 1), keeping to
// a limit in all and per zone, and a safe distance from the pairs already out. The scare button
// chases away the eyes of its tunnel's zone. The main menu uses the same spawner for its
// background and switches it off when its intro starts.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "game/links/EyesControllerLink.h"

namespace gk {

class EyesController : public EyesControllerLink {
public:
    std::vector<Template> eyesTemplates;  // each carries an Eyes
    // The zones; each has a collider whose box in the world gives its size.
    std::vector<Handle<Transform>> eyesSpawn;
    int maxActiveEyes = 5;
    int maxActiveEyesPerSpawn = 2;
    float spawnTimeoutMin = 5.0f, spawnTimeoutMax = 10.0f;
    float chanceToSpawn = 80.0f;  // percent per attempt
    float safeDistance = 0.5f;
    std::vector<Handle<Transform>> activeEyes;  // pairs spawned, pruned of those gone
    std::vector<int> activeCountPerSpawn;       // one per zone, made on the first frame
    int activeCount = 0;
    float timer = 0.0f;
    float timerTarget = 0.0f;
    bool isActive = true;

    bool VanishEyes(int tunnelID) override;
    void Deactivate() override { isActive = false; }
    void EyesDestroyed(int spawnIndex) override;

    void Start() override;
    void Update() override;

    // The most tries at a spot clear of the other pairs.
    static constexpr int kSpotTries = 20;

private:
    void GenerateTime();
    void GenerateEyes();
    void CheckActiveEyes();
    // A spot in the box of that size around the zone's position, at least safeDistance from
    // every live pair; false when none of the tries is.
    bool GetRandomInBounds(glm::vec3 spawnPosition, const Bounds& bounds, glm::vec3& pos);
};

}  // namespace gk
