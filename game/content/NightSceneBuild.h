#pragma once
// The night scene's builder, shared by the files that lay out its parts (the mine, the HUD).

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/content/NightScene.h"

namespace gk::content {

struct MineMaterials {
    std::shared_ptr<Material> rock, rockWet, mud, timber, timberRotten, rust, ironDark, flame,
        ember, skin, sleeve, oxygen, glass;
};

class NightBuilder {
public:
    NightBuilder(Engine& engine, const NightSceneTuning& tuning, NightSceneRefs& refs);

    Engine& engine;
    const NightSceneTuning& t;
    NightSceneRefs& refs;
    Random random;  // the layout's own scatter; never the game's shared generator
    MineMaterials m;

    SceneObject& Node(std::string name, Transform* parent, glm::vec3 position = glm::vec3(0.0f),
                      glm::vec3 euler = glm::vec3(0.0f));
    SceneObject& Shape(std::string name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, glm::vec3 position,
                       glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));
    // A noisy rock slab, each with a seed of its own from the layout's generator.
    SceneObject& Rock(std::string name, Transform* parent, glm::vec3 size, glm::vec3 position,
                      float roughness = 0.18f, glm::vec3 euler = glm::vec3(0.0f));
    // A timber frame across a passage: two posts and a cap beam, a little askew.
    void TimberFrame(Transform* parent, glm::vec3 centre, float halfWidth, float height, float yaw);
    uint32_t NextSeed() { return static_cast<uint32_t>(random.NextBits() & 0xFFFFFFu); }
};

void BuildMine(NightBuilder& b);
void BuildHud(NightBuilder& b);

}  // namespace gk::content
