// The player's tools at the dig face: the pickaxe in both hands with the lamp carried beside it,
// its strike poses aimed at the six blocks, the chips and sparks of its strikes; and the bomb, a
// bundle of charges wired to a clock with a digit display, waiting on a crate by the face until
// the quota is broken, with its blast.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/content/DigAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/machinery/BombController.h"
#include "game/machinery/PickAxe.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/presentation/SelfDestruct.h"

namespace gk::content {
namespace {

constexpr int kSlots = PickAxe::kSlots;
constexpr float kHaft = 0.95f;        // from the lower hand to the head
constexpr float kPointReach = 0.36f;  // from the haft to the point's tip
constexpr float kBite = 8.0f;         // the last degrees of a swing, about x

// A four-sided spike along +z from its square base (half-width w) to a point.
std::shared_ptr<Mesh> Spike(float w, float length) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 tip{0, 0, length};
    const std::array<glm::vec3, 4> base{glm::vec3{-w, -w, 0}, {w, -w, 0}, {w, w, 0}, {-w, w, 0}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 a = base[i], c = base[(i + 1) % 4];
        const glm::vec3 normal = glm::normalize(glm::cross(tip - a, c - a));
        const auto first = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {a, c, tip});
        mesh->normals.insert(mesh->normals.end(), 3, normal);
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
        mesh->triangles.insert(mesh->triangles.end(), {first, first + 1, first + 2});
    }
    mesh->RecalculateBounds();
    return mesh;
}

ParticleSystem& Burst(SceneObject& object, uint64_t seed, int count) {
    ParticleSystem& burst = object.AddComponent<ParticleSystem>();
    burst.seed = seed;
    burst.loop = false;
    burst.emissionRate = 0.0f;
    burst.bursts = {{0.0f, count}};
    return burst;
}

SceneObject& Child(Engine& engine, const char* name, Transform& parent, glm::vec3 at = {},
                   glm::vec3 euler = {}) {
    SceneObject& object = engine.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(at);
    if (euler != glm::vec3(0.0f)) object.GetTransform().SetLocalEulerAngles(euler);
    return object;
}

// A strike's burst: its root is turned to look at the camera, and the spray under it throws its
// particles out along that look (a particle system emits about its object's up axis).
struct StrikeBurst {
    SceneObject& root;
    SceneObject& spray;
};
StrikeBurst MakeStrikeBurst(Engine& engine, const char* name, float lifetime) {
    SceneObject& root = engine.CreateObject(name);
    root.AddComponent<SelfDestruct>().timeToLive = lifetime;
    return {root, Child(engine, "Spray", root.GetTransform(), {}, {90, 0, 0})};
}

// Chips and grit knocked out of the stone, lit by the lamps.
Template ChipsEffect(std::shared_ptr<Material> grit) {
    return [grit](Engine& engine) -> SceneObject& {
        StrikeBurst burst = MakeStrikeBurst(engine, "StoneChips", 1.6f);
        ParticleSystem& chips = Burst(burst.spray, 0xC41Bu, 26);
        chips.SetSharedMaterial(grit);
        chips.startLifetime = 0.7f;
        chips.startSpeed = 2.6f;
        chips.startSize = 0.035f;
        chips.variation = 0.6f;
        chips.coneAngle = 55.0f;
        chips.gravityModifier = 1.2f;
        chips.startColor = {0.55f, 0.5f, 0.45f, 1};
        chips.endColor = {0.45f, 0.42f, 0.38f, 1};
        ParticleSystem& dust =
            Burst(Child(engine, "Dust", burst.spray.GetTransform()), 0xD1B7u, 10);
        dust.SetSharedMaterial(grit);
        dust.startLifetime = 1.2f;
        dust.startSpeed = 0.5f;
        dust.startSize = 0.16f;
        dust.coneAngle = 70.0f;
        dust.drag = 1.0f;
        dust.startColor = {0.6f, 0.55f, 0.5f, 0.45f};
        dust.endColor = {0.55f, 0.5f, 0.45f, 0.0f};
        dust.sizeOverLifetime = AnimationCurve::Linear(0, 0.5f, 1, 2.0f);
        return burst.root;
    };
}

// Sparks off stone the point cannot bite, and their flash on the rock.
Template SparksEffect() {
    return [](Engine& engine) -> SceneObject& {
        StrikeBurst burst = MakeStrikeBurst(engine, "StrikeSparks", 1.0f);
        ParticleSystem& sparks = Burst(burst.spray, 0x5FA7u, 40);
        sparks.startLifetime = 0.35f;
        sparks.startSpeed = 4.0f;
        sparks.startSize = 0.025f;
        sparks.coneAngle = 70.0f;
        sparks.gravityModifier = 1.0f;
        sparks.startColor = {1.0f, 0.92f, 0.6f, 1};
        sparks.endColor = {1.0f, 0.45f, 0.1f, 0};
        SceneObject& flash = Child(engine, "Flash", burst.root.GetTransform(), {0, 0, 0.1f});
        AddLight(flash, {1.0f, 0.8f, 0.5f, 1}, 2.2f, 2.5f);
        flash.AddComponent<SelfDestruct>().timeToLive = 0.08f;
        return burst.root;
    };
}

// The blast: a flash that lights the whole tunnel for a moment, a fireball, sparks and a pall of
// smoke and dust.
Template BlastEffect(std::shared_ptr<Material> smoke) {
    return [smoke](Engine& engine) -> SceneObject& {
        SceneObject& root = engine.CreateObject("BombExplosion");
        root.AddComponent<SelfDestruct>().timeToLive = 6.0f;
        SceneObject& flash = Child(engine, "Flash", root.GetTransform(), {0, 0, -0.6f});
        AddLight(flash, {1.0f, 0.62f, 0.3f, 1}, 5.0f, 16.0f);
        flash.AddComponent<SelfDestruct>().timeToLive = 0.25f;
        SceneObject& fireObject = Child(engine, "Fire", root.GetTransform(), {}, {-90, 0, 0});
        ParticleSystem& fire = Burst(fireObject, 0xF14Eu, 140);
        fire.startLifetime = 0.9f;
        fire.startSpeed = 6.0f;
        fire.startSize = 0.7f;
        fire.variation = 0.5f;
        fire.coneAngle = 80.0f;
        fire.drag = 2.5f;
        fire.startColor = {1.0f, 0.75f, 0.35f, 1};
        fire.endColor = {0.6f, 0.12f, 0.02f, 0};
        fire.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 1.6f);
        ParticleSystem& sparks =
            Burst(Child(engine, "Sparks", fireObject.GetTransform()), 0x5BA7u, 90);
        sparks.startLifetime = 1.4f;
        sparks.startSpeed = 9.0f;
        sparks.startSize = 0.05f;
        sparks.coneAngle = 85.0f;
        sparks.gravityModifier = 1.0f;
        sparks.startColor = {1.0f, 0.9f, 0.55f, 1};
        sparks.endColor = {1.0f, 0.35f, 0.05f, 0};
        ParticleSystem& pall =
            Burst(Child(engine, "Smoke", fireObject.GetTransform()), 0x5A0Cu, 70);
        pall.SetSharedMaterial(smoke);
        pall.startLifetime = 4.5f;
        pall.startSpeed = 2.5f;
        pall.startSize = 1.2f;
        pall.variation = 0.5f;
        pall.coneAngle = 85.0f;
        pall.drag = 1.2f;
        pall.startColor = {0.32f, 0.29f, 0.26f, 0.85f};
        pall.endColor = {0.25f, 0.23f, 0.21f, 0};
        pall.sizeOverLifetime = AnimationCurve::Linear(0, 0.5f, 1, 2.5f);
        return root;
    };
}

std::shared_ptr<Material> LitParticles(std::string name, Color tint) {
    auto material = std::make_shared<Material>(std::move(name), RenderQueue::Transparent);
    material->doubleSided = true;
    material->SetTexture("_MainTex", ParticleSystem::MakeMaterial()->MainTexture());
    material->SetColor("_Color", tint);
    return material;
}

// The shapes of a tool merged by material, so that a tool of many parts is drawn in a draw per
// material.
class Assembly {
public:
    void Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
             glm::vec3 at, glm::vec3 euler = {}, const glm::mat4& within = glm::mat4(1.0f)) {
        Into(material).Append(
            *mesh, within * glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(Euler(euler)));
    }
    // One shape per material under parent.
    std::vector<MeshRenderer*> Build(MineBuilder& b, const std::string& name, Transform* parent) {
        std::vector<MeshRenderer*> renderers;
        for (auto& [material, mesh] : parts) {
            SceneObject& shape = b.Shape(name, parent, mesh, material, {});
            renderers.push_back(shape.GetComponent<MeshRenderer>());
        }
        return renderers;
    }

private:
    Mesh& Into(const std::shared_ptr<Material>& material) {
        for (auto& [kept, mesh] : parts) {
            if (kept == material) return *mesh;
        }
        return *parts.emplace_back(material, std::make_shared<Mesh>()).second;
    }
    std::vector<std::pair<std::shared_ptr<Material>, std::shared_ptr<Mesh>>> parts;
};

// The pose of the pivot (at the lower hand) whose pick has its haft along `haft` and its point's
// tip at `tip`, the point turned towards `bite`: position and Euler angles in the camera's space.
std::pair<glm::vec3, glm::vec3> PickPose(glm::vec3 tip, glm::vec3 haft, glm::vec3 bite) {
    const glm::vec3 h = glm::normalize(haft);
    const glm::vec3 p = glm::normalize(bite - h * glm::dot(bite, h));
    const glm::vec3 grip = tip - h * kHaft - p * kPointReach;
    return {grip, EulerAngles(LookRotation(p, h))};
}

}  // namespace

void BuildPickAxe(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    Transform& camera = *b.cameraTransitions->mainCamera;
    SceneObject& toolPivot = b.Node("ToolPivot", &camera);
    // The pick waits below the tunnel's mouth and rises into the hands the first time the player
    // comes to the face.
    const Transform& mouth = *b.cameraTransitions->digPoints[0];
    SceneObject& root = b.Node("PickAxe", nullptr, mouth.Position());
    PickAxe& pick = root.AddComponent<PickAxe>();
    b.game.pickAxe = &pick;
    pick.cameraPivot = &toolPivot.GetTransform();
    // The lamp carried at the face: where the player goes it goes, and where the pick is put away
    // it stays.
    SceneObject& lamp = b.Node("PickLamp", &root.GetTransform(), {-0.6f, 0.8f, 0.3f});
    AddLight(lamp, t.digLampColor, t.digLampIntensity, t.digLampRange);

    SceneObject& pivot = b.Node("PickPivot", &root.GetTransform(), {0.3f, -10.0f, 0.4f});
    pick.myPivot = &pivot.GetTransform();
    Transform* p = &pivot.GetTransform();
    Assembly tool;
    tool.Add(MeshBuilder::Cylinder(0.02f, kHaft + 0.12f, 10), b.m.timber,
             {0, kHaft * 0.5f - 0.04f, 0});
    tool.Add(MeshBuilder::Box({0.055f, 0.085f, 0.07f}), b.m.ironDark, {0, kHaft, 0});
    tool.Add(Spike(0.022f, kPointReach - 0.03f), b.m.ironDark, {0, kHaft, 0.03f});
    tool.Add(MeshBuilder::Box({0.075f, 0.018f, 0.17f}), b.m.rust, {0, kHaft - 0.01f, -0.11f},
             {-12, 0, 0});
    // Both hands on the haft, the forearms running back towards the player.
    for (float grip : {0.0f, 0.26f}) {
        tool.Add(MeshBuilder::Box({0.06f, 0.075f, 0.075f}), b.m.skin, {0, grip, 0});
        const glm::mat4 arm = glm::translate(glm::mat4(1.0f), {0, grip - 0.02f, -0.03f}) *
                              glm::mat4_cast(Euler(-60, 0, 0));
        tool.Add(MeshBuilder::Cylinder(0.045f, 0.42f, 10), b.m.sleeve, {0, -0.22f, 0}, {}, arm);
    }
    tool.Build(b, "Pick", p);
    SceneObject& tip = b.Node("PickTip", p, {0, kHaft, kPointReach});
    pick.hitPivot = &tip.GetTransform();

    // The swing: slow as the pick is drawn, fast as it comes down.
    pick.hitCurve = AnimationCurve(
        {{0.0f, 0.0f, 0.3f, 0.3f}, {0.5f, 0.25f, 1.1f, 1.1f}, {1.0f, 1.0f, 2.6f, 2.6f}});
    // A slow sway at rest, as the arms hold the pick's weight.
    pick.idleShake = {0.004f, 0.007f, 0.0f};
    pick.idleShakeTime = 2.6f;
    const AnimationCurve wave({{0.0f, 0.0f, 6.28f, 6.28f},
                               {0.25f, 1.0f, 0.0f, 0.0f},
                               {0.5f, 0.0f, -6.28f, -6.28f},
                               {0.75f, -1.0f, 0.0f, 0.0f},
                               {1.0f, 0.0f, 6.28f, 6.28f}});
    pick.idleShakeX = wave;
    pick.idleShakeY = wave;
    pick.idleShakeZ = wave;
    // At rest: the pick held up on the right, its point forward.
    const auto [restAt, restEuler] =
        PickPose({0.55f, 0.15f, 1.55f}, {0.12f, 0.9f, 0.42f}, {-0.1f, 0.2f, 1.0f});
    pick.idlePosition = restAt;
    pick.idleRotation = restEuler;
    // Each slot's strike: the point's tip on the line from the eye to the block's middle, the haft
    // come down from over the shoulder and the point biting into the face.
    const glm::vec3 eye = b.cameraTransitions->digPoints[1]->Position();
    const glm::vec3 face = b.digFace->Position();
    for (int slot = 0; slot < kSlots; ++slot) {
        const glm::vec3 block{(slot % 3 - 1) * t.digBlockSize.x,
                              0.02f + (slot < 3 ? 1.5f : 0.5f) * t.digBlockSize.y, face.z + 0.05f};
        const glm::vec3 look = glm::normalize(block - eye);
        const glm::vec3 tipAt = look * t.pickReach;
        const glm::vec3 haft = tipAt - glm::vec3{0.28f, -0.55f, 0.25f};
        const auto [at, euler] = PickPose(tipAt, haft, look + glm::vec3{0, -0.9f, 0});
        pick.pivotPositions[static_cast<size_t>(slot)] = at;
        pick.pivotRotations[static_cast<size_t>(slot)] = euler - glm::vec3{kBite, 0, 0};
        pick.pivotTargetXRotations[static_cast<size_t>(slot)] = kBite;
    }
    pick.breakableHitEffect = ChipsEffect(LitParticles("Grit", {0.95f, 0.9f, 0.85f, 1}));
    pick.unbreakableHitEffect = SparksEffect();
}

void BuildBomb(NightBuilder& b) {
    const DigAssets& assets = DigAssets::Get();
    Transform& camera = *b.cameraTransitions->mainCamera;
    SceneObject& mount = b.Node("BombPivot", &camera, {-0.24f, -0.2f, 0.6f});
    // On a shelf on the left wall, under the lantern, in sight of the face.
    const glm::vec3 shelfAt{-1.12f, 0.95f, b.digFace->Position().z - 0.85f};
    b.Shape("BombShelf", b.digTunnel, MeshBuilder::Box({0.5f, 0.04f, 0.32f}), b.m.timberRotten,
            b.digTunnel->InverseTransformPoint(shelfAt), {0, 0, -3});
    for (float z : {-0.1f, 0.1f}) {
        b.Shape("Peg", b.digTunnel, MeshBuilder::Box({0.3f, 0.05f, 0.05f}), b.m.timber,
                b.digTunnel->InverseTransformPoint(shelfAt + glm::vec3{-0.12f, -0.05f, z}),
                {0, 0, 25});
    }
    SceneObject& bomb =
        b.Node("Bomb", nullptr, shelfAt + glm::vec3{0.06f, 0.02f, 0.1f}, {0, 18, 0});
    BombController& controller = bomb.AddComponent<BombController>();
    b.game.bombController = &controller;
    controller.cameraPivot = &mount.GetTransform();
    controller.bombSetRotation = {-6.0f, 0.0f, 0.0f};  // its clock turned down to the player

    // Its front (the clock) faces -z; its back lies against the rock when it is set.
    Transform* body = &bomb.GetTransform();
    auto dynamite = std::make_shared<Material>("Dynamite");
    dynamite->SetColor("_Color", {0.38f, 0.09f, 0.07f, 1});
    Assembly charge;
    for (const glm::vec2 at :
         {glm::vec2{0, 0.045f}, glm::vec2{-0.05f, 0.0f}, glm::vec2{0.05f, 0.0f},
          glm::vec2{-0.025f, -0.045f}, glm::vec2{0.025f, -0.045f}}) {
        charge.Add(MeshBuilder::Cylinder(0.026f, 0.3f, 12), dynamite,
                   {at.x * 1.6f, 0.06f + at.y, -0.045f}, {0, 0, 90});
    }
    for (float x : {-0.09f, 0.09f}) {
        charge.Add(MeshBuilder::Box({0.018f, 0.15f, 0.1f}), b.m.ironDark, {x, 0.06f, -0.045f});
    }
    charge.Add(MeshBuilder::Box({0.19f, 0.075f, 0.045f}), b.m.rust, {0, 0.06f, -0.115f});
    charge.Add(MeshBuilder::Box({0.16f, 0.05f, 0.004f}),
               Glowing("Clock glass", {0.05f, 0.02f, 0.02f, 1}), {0, 0.06f, -0.138f});
    // The wires from the clock to the caps in the charges, and the fuse coiled over them.
    auto wire = std::make_shared<Material>("Wire");
    wire->SetColor("_Color", {0.55f, 0.42f, 0.14f, 1});
    for (int i = 0; i < 4; ++i) {
        charge.Add(MeshBuilder::Cylinder(0.004f, 0.11f, 5), wire,
                   {-0.075f + i * 0.05f, 0.125f, -0.09f}, {60, 0, i % 2 == 0 ? 12.0f : -12.0f});
    }
    charge.Add(MeshBuilder::Cylinder(0.006f, 0.24f, 6), wire, {0.12f, 0.11f, -0.06f}, {0, 0, 35});
    charge.Add(MeshBuilder::Cylinder(0.012f, 0.04f, 8), b.m.ironDark, {0.175f, 0.2f, -0.06f},
               {0, 0, 35});
    for (MeshRenderer* renderer : charge.Build(b, "Charge", body))
        controller.myRenderers.emplace_back(renderer);

    // The display: minutes, separator and seconds in red, behind the glass.
    const std::array<Handle<TextMesh>*, 5> digits{&controller.myTextMinF, &controller.myTextMinS,
                                                  &controller.myTextSeparator,
                                                  &controller.myTextSecF, &controller.myTextSecS};
    const std::array<float, 5> xs{-0.058f, -0.03f, 0.0f, 0.03f, 0.058f};
    const std::array<const char*, 5> names{"MinF", "MinS", "Separator", "SecF", "SecS"};
    for (size_t i = 0; i < digits.size(); ++i) {
        SceneObject& digit = b.Node(std::string("Digit") + names[i], body, {xs[i], 0.06f, -0.142f});
        TextMesh& text = digit.AddComponent<TextMesh>();
        text.text = i == 2 ? ":" : "0";
        text.fontSize = 64;
        text.characterSize = 0.0007f;
        text.color = {1.0f, 0.16f, 0.08f, 1};
        text.fogged = false;
        text.SetEnabled(false);  // the digits show once the bomb is in hand
        *digits[i] = &text;
    }

    controller.bombExplosion = BlastEffect(LitParticles("Smoke", {0.9f, 0.85f, 0.8f, 1}));
    AudioSource& blast = bomb.AddComponent<AudioSource>();
    blast.clip = assets.blast;
    blast.playOnAwake = false;
    blast.spatialBlend = 0.5f;  // felt as much as heard, wherever the player is
    blast.minDistance = 4.0f;
    controller.myAudio = &blast;
    AudioSource& tick = bomb.AddComponent<AudioSource>();
    tick.clip = assets.tick;
    tick.playOnAwake = false;
    tick.volume = 0.5f;
    tick.spatialBlend = 1.0f;
    tick.minDistance = 0.6f;
    tick.maxDistance = 7.0f;
    controller.tickAudio = &tick;
}

}  // namespace gk::content
