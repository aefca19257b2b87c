#pragma once
// What the monsters are made of: knobbly limbs and lumps of near-black flesh that the torchlight
// only grazes, eyes that shine in any light and through the fog, teeth, claws and breath, joined
// into rigs that animator clips bend. Meshes draw from generators of their own (fixed seeds), so a
// monster looks the same each time and making one changes nothing a night's seed plays.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/Mesh.h"

namespace gk {
class Light;
class ParticleSystem;
}  // namespace gk

namespace gk::content {

// A limb from its joint down along -y: tapering from r0 to r1, its surface knobbly.
[[nodiscard]] std::shared_ptr<Mesh> Limb(float length, float r0, float r1, uint32_t seed);
// A lump of flesh or bone: an ellipsoid of those radii with its surface pushed in and out.
[[nodiscard]] std::shared_ptr<Mesh> Lump(glm::vec3 radii, float roughness, uint32_t seed);

struct CreatureLook {
    std::shared_ptr<Material> skin, eyes, teeth;
};
// Skin that is nearly black and a little wet, teeth the colour of old bone, eyes of that colour
// that light nothing but shine through the dark and the fog. Fading looks draw blended, so that
// their alpha can take them in and out of the dark.
[[nodiscard]] CreatureLook MakeCreatureLook(Color eyeColor, bool fading);

// A creature's body under construction: joints (plain objects that clips turn and move) with
// flesh hung on them. It keeps every renderer (for fades) and the path of every joint from the
// animator's object, whose child the root becomes when the monster shows.
class Rig {
public:
    Rig(Engine& engine, CreatureLook look, uint32_t seed, std::string rootName = "Graphics");

    [[nodiscard]] SceneObject& Root() const { return *root; }
    Transform& Joint(const std::string& name, Transform& parent, glm::vec3 at,
                     glm::vec3 euler = glm::vec3(0.0f));
    MaterialRenderer& Flesh(Transform& at, std::shared_ptr<Mesh> mesh,
                            glm::vec3 offset = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f));
    MaterialRenderer& Shape(Transform& at, std::shared_ptr<Mesh> mesh,
                            std::shared_ptr<Material> material, glm::vec3 offset,
                            glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

    // An arm from the shoulder: upper arm, forearm and a hand of long clawed fingers, hanging
    // down. Its joints are named prefix + "Arm", "Fore", "Hand", "Finger0".. .
    Transform& Arm(const std::string& prefix, Transform& shoulder, float upper, float fore,
                   float thickness, int fingers, float fingerLength);
    // A head on the neck joint: skull, a hanging jaw lined with teeth ("Jaw"), two eyes of
    // that spacing and size, and breath from the mouth.
    Transform& Head(Transform& neck, glm::vec3 skull, float eyeSpacing, float eyeSize);
    // Breath from that point, puffing forward every period seconds.
    ParticleSystem& Breath(Transform& at, float period);

    // The joint's path below the animator's object ("Graphics/Hips/Chest").
    [[nodiscard]] std::string PathOf(const Transform& joint) const;

    std::vector<Handle<MaterialRenderer>> renderers;
    std::vector<Handle<MaterialRenderer>> eyes;

private:
    Engine& engine;
    CreatureLook look;
    Random random;
    SceneObject* root = nullptr;
};

// A clip's track that dims the light by the curve's factor (1 as it was): the flame shrinks as the
// thing comes. A light that something else sets every frame (a torch's flicker) is dimmed from
// what was set; one that nothing else sets, from where it stood.
[[nodiscard]] FloatTrack Dimmer(Handle<Light> light, AnimationCurve factor);

// Keys of a clip's track: times in seconds with the value there; the curve passes through each
// smoothly (its slope at a key points from the key before to the key after).
using Keys = std::vector<std::pair<float, glm::vec3>>;
[[nodiscard]] RotationTrack Turn(std::string path, const Keys& keys);
[[nodiscard]] Vector3Track Move(std::string path, const Keys& keys);

}  // namespace gk::content
