#pragma once
// The night scene's builders, one file per part of the mine and one for the interface. Each sets
// the references of the components it makes where it makes them: the night controller's fields,
// the torches', the camera mover's, the wind's. There is no other copy of the scene's references.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/content/NightScene.h"

namespace gk {

class AudioSource;
class CameraTransitions;
class FanMachine;
class Light;
class LightFlicker;
class ParticleSystem;
class Torch;
class Wind;

namespace content {

struct MineMaterials {
    std::shared_ptr<Material> rock, rockWet, mud, timber, timberRotten, rust, ironDark, flame,
        ember, skin, sleeve, oxygen, glass;
};

// A torch on its wall bracket: the flame (a glowing core and its particles) and its flickering
// light, the smoke it gives off when it dies, the sparks when it catches, the fire's crackle.
struct WallTorchParts {
    SceneObject* object = nullptr;
    SceneObject* core = nullptr;
    ParticleSystem* fire = nullptr;
    ParticleSystem* smoke = nullptr;
    ParticleSystem* ignite = nullptr;
    LightFlicker* flicker = nullptr;
    AudioSource* audio = nullptr;
};

// The mine's shapes: rock, timber and iron laid out by code. Its scatter draws from a generator of
// its own, never from the game's shared one, so building a scene does not change what a night's
// seed plays.
class MineBuilder {
public:
    MineBuilder(Engine& engine, const NightSceneTuning& tuning);

    Engine& engine;
    const NightSceneTuning& t;
    Random random;
    MineMaterials m;
    // Shapes made while this is set never move, turn or change alone: they are marked static, and
    // the room they are made in is merged into a draw per material and cell (MergeRoom).
    bool shapesStatic = false;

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
    // Scattered stones along a floor strip from a to c.
    void Rubble(Transform* parent, glm::vec3 a, glm::vec3 c, float halfWidth, int count);
    // A hanging work lantern: rusted cage, a glass that glows, its light.
    SceneObject& Lantern(std::string name, Transform* parent, glm::vec3 position, Color color,
                         float intensity, float range);
    // A torch on its bracket; index picks its own flame's seeds and fire loop. Without crackles it
    // has no sound of its own (the menu's torches are heard together).
    WallTorchParts WallTorch(std::string name, Transform* parent, glm::vec3 at, int index,
                             bool crackles = true);
    // An invisible box on the tappable layer.
    SceneObject& Tappable(std::string name, Transform* parent, glm::vec3 position, glm::vec3 size);
    // Two hands, fingers curled, in front of the eyes.
    SceneObject& Hands(std::string name, Transform* camera);
    uint32_t NextSeed() { return static_cast<uint32_t>(random.NextBits() & 0xFFFFFFu); }
    // The room's static shapes merged when the scene is built (after every part is made).
    void MergeRoom(SceneObject& room) { staticRooms.push_back(&room); }
    void MergeStaticRooms();

private:
    std::vector<SceneObject*> staticRooms;
};

Light& AddLight(SceneObject& object, Color color, float intensity, float range);
// An unlit, unfogged colour.
std::shared_ptr<Material> Glowing(std::string name, Color color,
                                  RenderQueue queue = RenderQueue::Opaque);
// The mine's materials, from the night's textures.
MineMaterials MakeMineMaterials(const NightSceneTuning& t);
// The props that dress the hub differently from night to night.
Template Scenery(MineMaterials m, NightSceneTuning t, int kind);

// The night scene under construction: the night controller, and the components later parts of
// the scene are joined to.
class NightBuilder : public MineBuilder {
public:
    NightBuilder(Engine& engine, const NightSceneTuning& tuning, Game& game);

    Game& game;
    CameraTransitions* cameraTransitions = nullptr;
    std::array<Torch*, 4> torches{};
    FanMachine* fanMachine = nullptr;
    Wind* wind = nullptr;
    // The dig tunnel (what the blast swaps for the blown-open one) and the place of its rock face.
    Transform* digTunnel = nullptr;
    Transform* digFace = nullptr;
};

// One torch tunnel: its room, and the pivots a gust blows from and its dust comes out of.
struct TunnelPlaces {
    Transform* room = nullptr;
    Transform* windPivot = nullptr;
    Transform* emmiterPivot = nullptr;
};

void BuildCamera(NightBuilder& b);
void BuildHub(NightBuilder& b);
std::array<TunnelPlaces, 4> BuildTunnels(NightBuilder& b);
void BuildCameraPoints(NightBuilder& b, const std::array<TunnelPlaces, 4>& tunnels);
void BuildVentRoom(NightBuilder& b);
void BuildDig(NightBuilder& b);
// The tunnel as the blast leaves it with the way out into the morning, the loose rock that falls
// on the way, and the pieces of a cave-in (called by BuildDig).
void BuildEndOfNight(NightBuilder& b);
// The rock face with its blocks, the pickaxe and the bomb (after BuildDig).
void BuildRockFace(NightBuilder& b);
void BuildPickAxe(NightBuilder& b);
void BuildBomb(NightBuilder& b);
void BuildWind(NightBuilder& b, const std::array<TunnelPlaces, 4>& tunnels);
void BuildHud(NightBuilder& b);
void BuildCaptions(NightBuilder& b);

}  // namespace content
}  // namespace gk
