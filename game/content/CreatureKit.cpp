/*
 * Builds creature bodies out of generated meshes and turns plain key lists into animation tracks.
 * Limb and Lump make the meshes; a Rig hangs them on joints made in the engine, with Arm and Head
 * assembling larger parts through Joint, Flesh and Shape. The Rig's generator hands out mesh seeds
 * in the order the parts are built, so that order decides how a creature looks. PathOf names a
 * joint by its place in the tree, and Turn and Move put a path of that kind on a track.
 */
#include "game/content/CreatureKit.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace gk::content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A curve through the keys whose slope at each inner key points from its neighbour before to its
// neighbour after, and is flat at the ends: it flows through the keys without stopping at them.
AnimationCurve Through(const std::vector<std::pair<float, float>>& keys) {
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys.size(); ++i) {
        Keyframe key;
        key.time = keys[i].first;
        key.value = keys[i].second;
        // With keys (0, 0), (1, 5) and (3, 30) the middle one gets the slope 30 / 3 = 10. Times
        // must rise from key to key, since neighbours at the same time would divide by zero. One
        // or two keys have no inner key and skip this.
        if (i > 0 && i + 1 < keys.size()) {
            const float slope =
                (keys[i + 1].second - keys[i - 1].second) / (keys[i + 1].first - keys[i - 1].first);
            key.inTangent = key.outTangent = slope;
        }
        frames.push_back(key);
    }
    return AnimationCurve(std::move(frames));
}

std::array<AnimationCurve, 3> Axes(const Keys& keys) {
    std::array<std::vector<std::pair<float, float>>, 3> axes;
    for (const auto& [time, value] : keys) {
        for (int axis = 0; axis < 3; ++axis) axes[axis].emplace_back(time, value[axis]);
    }
    return {Through(axes[0]), Through(axes[1]), Through(axes[2])};
}

}  // namespace

std::shared_ptr<Mesh> Limb(float length, float r0, float r1, uint32_t seed) {
    constexpr int kSides = 8;
    constexpr int kRings = 7;
    auto mesh = std::make_shared<Mesh>();
    for (int ring = 0; ring <= kRings; ++ring) {
        // v is 0 at the joint and 1 at the far end. The swelling below is 1.25 at both and 1.0
        // halfway, and the sixth power keeps it close to the ends.
        const float v = static_cast<float>(ring) / kRings;
        // Swollen at the joints, thin between them.
        const float knuckle = 1.0f + 0.25f * std::pow(std::abs(std::cos(v * kPi)), 6.0f);
        for (int side = 0; side < kSides; ++side) {
            const float a = 2.0f * kPi * static_cast<float>(side) / kSides;
            const glm::vec3 around(std::cos(a), 0.0f, std::sin(a));
            // The noise is read at a point on the circle, not by side number, so the bumps close
            // up where the last side meets the first.
            const float bump =
                0.8f + 0.4f * ValueNoise3(glm::vec3(around.x, v * 4.0f, around.z) * 2.3f, seed);
            const float r = (r0 + (r1 - r0) * v) * knuckle * bump;
            mesh->vertices.emplace_back(around.x * r, -length * v, around.z * r);
            mesh->uv.emplace_back(static_cast<float>(side) / kSides, v);
        }
    }
    // Taken before the two tips go in: 8 rings of 8 make 64 vertices, so the upper tip is 64 and
    // the lower, used as top + 1, is 65.
    const uint32_t top = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.emplace_back(0.0f, r0 * 0.3f, 0.0f);
    mesh->vertices.emplace_back(0.0f, -length - r1 * 0.8f, 0.0f);
    mesh->uv.emplace_back(0.5f, 0.0f);
    mesh->uv.emplace_back(0.5f, 1.0f);
    for (int ring = 0; ring < kRings; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            const uint32_t a = static_cast<uint32_t>(ring * kSides + side);
            // The last side wraps to the first: on ring 0, side 7 gives a = 7, b = 0, c = 15 and d
            // = 8.
            const uint32_t b = static_cast<uint32_t>(ring * kSides + (side + 1) % kSides);
            const uint32_t c = a + kSides, d = b + kSides;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c, b, d, c});
        }
    }
    for (int side = 0; side < kSides; ++side) {
        const uint32_t a = static_cast<uint32_t>(side),
                       b = static_cast<uint32_t>((side + 1) % kSides);
        const uint32_t bottom = static_cast<uint32_t>(kRings * kSides);
        // The caps wind in opposite orders because they face opposite ways; both then point
        // outward, as the sides do.
        mesh->triangles.insert(mesh->triangles.end(), {top, b, a});
        mesh->triangles.insert(mesh->triangles.end(), {top + 1, bottom + a, bottom + b});
    }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Lump(glm::vec3 radii, float roughness, uint32_t seed) {
    std::shared_ptr<Mesh> mesh = MeshBuilder::Sphere(1.0f, 10, 14);
    for (glm::vec3& v : mesh->vertices) {
        // For noise from 0 to 1, a roughness of 0.22 gives a push of 0.78 to 1.22. The noise is
        // read on the unit sphere before the radii apply, so vertices at the same spot move
        // together and the surface does not tear.
        const float push = 1.0f + roughness * (FractalNoise3(v * 1.7f, seed, 3) - 0.5f) * 2.0f;
        v = v * radii * push;
    }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

CreatureLook MakeCreatureLook(Color eyeColor, bool fading) {
    const RenderQueue queue = fading ? RenderQueue::Transparent : RenderQueue::Opaque;
    CreatureLook look;
    look.skin = std::make_shared<Material>("Creature skin", queue);
    look.skin->SetColor("_Color", {0.075f, 0.065f, 0.06f, 1.0f});
    look.teeth = std::make_shared<Material>("Creature teeth", queue);
    look.teeth->SetColor("_Color", {0.55f, 0.5f, 0.4f, 1.0f});
    // Eyes always blend: they fade with the monster, and a pair in the dark fades in and out.
    look.eyes = std::make_shared<Material>("Creature eyes", RenderQueue::Transparent);
    look.eyes->lit = false;
    look.eyes->fogged = false;
    look.eyes->SetColor("_Color", eyeColor);
    return look;
}

Rig::Rig(Engine& engine, CreatureLook creatureLook, uint32_t seed, std::string rootName)
    : engine(engine), look(std::move(creatureLook)), random(seed) {
    root = &engine.CreateObject(std::move(rootName));
}

Transform& Rig::Joint(const std::string& name, Transform& parent, glm::vec3 at, glm::vec3 euler) {
    SceneObject& joint = engine.CreateObject(name, &parent);
    joint.GetTransform().SetLocalPosition(at);
    joint.GetTransform().SetLocalEulerAngles(euler);
    return joint.GetTransform();
}

MaterialRenderer& Rig::Shape(Transform& at, std::shared_ptr<Mesh> mesh,
                             std::shared_ptr<Material> material, glm::vec3 offset, glm::vec3 euler,
                             glm::vec3 scale) {
    // The flesh gets an object of its own under the joint, so its offset, turn and scale do not
    // carry over to child joints.
    SceneObject& part = engine.CreateObject("Flesh", &at);
    part.GetTransform().SetLocalPosition(offset);
    part.GetTransform().SetLocalEulerAngles(euler);
    part.GetTransform().SetLocalScale(scale);
    MeshRenderer& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    renderers.emplace_back(&renderer);
    return renderer;
}

MaterialRenderer& Rig::Flesh(Transform& at, std::shared_ptr<Mesh> mesh, glm::vec3 offset,
                             glm::vec3 euler) {
    return Shape(at, std::move(mesh), look.skin, offset, euler);
}

Transform& Rig::Arm(const std::string& prefix, Transform& shoulder, float upper, float fore,
                    float thickness, int fingers, float fingerLength) {
    // Keeps 24 bits of the next draw. An extra or missing part shifts the seeds of the parts built
    // after it, so changing the finger count also reshapes what follows.
    const auto seed = [this] { return static_cast<uint32_t>(random.NextBits() & 0xFFFFFF); };
    Transform& arm = Joint(prefix + "Arm", shoulder, glm::vec3(0.0f));
    Flesh(arm, Limb(upper, thickness, thickness * 0.7f, seed()));
    Transform& forearm = Joint(prefix + "Fore", arm, {0.0f, -upper, 0.0f});
    Flesh(forearm, Limb(fore, thickness * 0.75f, thickness * 0.45f, seed()));
    Transform& hand = Joint(prefix + "Hand", forearm, {0.0f, -fore, 0.0f});
    // The palm is centred one thickness down with a half-height of 1.4, so it ends near 2.4
    // thicknesses; the fingers start at 2.0, inside it, and leave no gap.
    Flesh(hand, Lump({thickness * 0.9f, thickness * 1.4f, thickness * 0.45f}, 0.2f, seed()),
          {0.0f, -thickness, 0.0f});
    for (int f = 0; f < fingers; ++f) {
        // Centres the fingers on the hand: four at thickness 0.05 sit at about -0.041, -0.014,
        // 0.014 and 0.041, and the tilt grows with the distance from the middle. A single finger
        // lands at 0.
        const float across = (static_cast<float>(f) - (fingers - 1) * 0.5f) * thickness * 0.55f;
        Transform& finger = Joint(prefix + "Finger" + std::to_string(f), hand,
                                  {across, -thickness * 2.0f, 0.0f}, {0.0f, 0.0f, -across * 60.0f});
        const float length = fingerLength * (f == 0 || f == fingers - 1 ? 0.8f : 1.0f);
        Flesh(finger, Limb(length, thickness * 0.22f, thickness * 0.05f, seed()));
    }
    return arm;
}

Transform& Rig::Head(Transform& neck, glm::vec3 skull, float eyeSpacing, float eyeSize) {
    const auto seed = [this] { return static_cast<uint32_t>(random.NextBits() & 0xFFFFFF); };
    Transform& head = Joint("Head", neck, glm::vec3(0.0f));
    Flesh(head, Lump(skull, 0.22f, seed()), {0.0f, skull.y * 0.8f, skull.z * 0.2f});
    // The brow over deep sockets, and the eyes in them.
    Flesh(head, Lump({skull.x * 0.9f, skull.y * 0.22f, skull.z * 0.35f}, 0.3f, seed()),
          {0.0f, skull.y * 1.0f, skull.z * 0.85f});
    for (int side = -1; side <= 1; side += 2) {
        // Shape has already put the eye in renderers, so the eyes stand in both lists and a change
        // made to all renderers reaches them too.
        eyes.emplace_back(&Shape(head, MeshBuilder::Sphere(eyeSize, 6, 8), look.eyes,
                                 {side * eyeSpacing * 0.5f, skull.y * 0.78f, skull.z * 1.02f},
                                 glm::vec3(0.0f), {1.0f, 0.7f, 1.0f}));
    }
    // The jaw hangs from under the skull, long and lined with teeth.
    Transform& jaw = Joint("Jaw", head, {0.0f, skull.y * 0.25f, skull.z * 0.3f});
    Flesh(jaw, Lump({skull.x * 0.7f, skull.y * 0.25f, skull.z * 0.75f}, 0.25f, seed()),
          {0.0f, -skull.y * 0.15f, skull.z * 0.45f});
    const int teeth = 7;
    for (int i = 0; i < teeth; ++i) {
        // Spreads the teeth from -1.1 to 1.1 radians along an arc: the middle one sits at the full
        // skull.z, the outermost at about 0.75 of it. Dividing by teeth - 1 needs at least two
        // teeth.
        const float a = (static_cast<float>(i) / (teeth - 1) - 0.5f) * 2.2f;
        const glm::vec3 at{std::sin(a) * skull.x * 0.55f, skull.y * 0.02f,
                           skull.z * (0.55f + 0.45f * std::cos(a))};
        const float length = skull.y * random.Range(0.18f, 0.32f);
        // A Limb grows downward, so the lower teeth are turned half a circle to point up. The same
        // position is measured from the jaw here and from the head below, so the lower row swings
        // with the jaw while the upper stays.
        Shape(jaw, Limb(length, skull.x * 0.045f, 0.002f, seed()), look.teeth, at, {180, 0, 0});
        Shape(head, Limb(length * 0.8f, skull.x * 0.04f, 0.002f, seed()), look.teeth,
              at + glm::vec3(0.0f, skull.y * 0.3f, 0.0f));
    }
    Breath(jaw, random.Range(2.6f, 3.2f))
        .GetTransform()
        .SetLocalPosition({0.0f, skull.y * 0.1f, skull.z * 1.2f});
    return head;
}

ParticleSystem& Rig::Breath(Transform& at, float period) {
    SceneObject& breath = engine.CreateObject("Breath", &at);
    breath.GetTransform().SetLocalEulerAngles({80.0f, 0.0f, 0.0f});  // out of the mouth
    ParticleSystem& puffs = breath.AddComponent<ParticleSystem>();
    puffs.seed = random.NextBits();
    puffs.duration = period;
    // With no steady emission, a breath is the 12 puffs below, sent out within 0.3 s. The last are
    // gone by 1.9 s, before the next breath at the periods Head picks, and far below the cap of
    // 40.
    puffs.emissionRate = 0.0f;
    puffs.bursts = {{0.0f, 5}, {0.15f, 4}, {0.3f, 3}};
    puffs.startLifetime = 1.6f;
    puffs.startSpeed = 0.28f;
    puffs.startSize = 0.06f;
    puffs.coneAngle = 18.0f;
    puffs.gravityModifier = -0.02f;
    puffs.startColor = {0.55f, 0.6f, 0.66f, 0.2f};
    puffs.endColor = {0.5f, 0.55f, 0.6f, 0.0f};
    puffs.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 4.5f);
    puffs.maxParticles = 40;
    return puffs;
}

std::string Rig::PathOf(const Transform& joint) const {
    std::string path;
    for (const Transform* at = &joint; at; at = at->GetParent()) {
        path = path.empty() ? at->GetGameObject().name : at->GetGameObject().name + "/" + path;
        // Stops once the root's own name is in, so the path stays the same when the root is given
        // a parent.
        if (&at->GetGameObject() == root) break;
    }
    return path;
}

FloatTrack Dimmer(Handle<Light> light, AnimationCurve factor) {
    struct Last {
        float base = -1.0f, written = -1.0f;
    };
    // Shared, so that copies of the function agree on what was last written. The -1 it starts with
    // matches no ordinary intensity, so the first call takes the light's own as its base.
    auto last = std::make_shared<Last>();
    return {"dim", std::move(factor), [light, last](float f) {
                if (!light) return;
                // A changed intensity means something else set the light, so it becomes the new
                // base. With a base of 2, f = 0.5 writes 1; if nothing touches the light, f = 0.25
                // next writes 0.5 from the base, not 0.25 from the dimmed 1.
                if (light->intensity != last->written) last->base = light->intensity;
                light->intensity = last->base * f;
                last->written = light->intensity;
            }};
}

RotationTrack Turn(std::string path, const Keys& keys) {
    auto [x, y, z] = Axes(keys);
    RotationTrack track;
    track.path = std::move(path);
    track.mode = RotationTrack::Mode::Euler;
    track.x = std::move(x);
    track.y = std::move(y);
    track.z = std::move(z);
    return track;
}

Vector3Track Move(std::string path, const Keys& keys) {
    auto [x, y, z] = Axes(keys);
    // The curves go in by position, so their order after the path must stay x, y, z.
    return {std::move(path), std::move(x), std::move(y), std::move(z)};
}

}  // namespace gk::content
