// The monsters: two that kill (one comes out of the dark at the player, one bursts out of the
// ground in a blast of rock) and three that only frighten (a watcher at the far end of a tunnel,
// a hand round a timber post by the torch, a thing hanging from the hub's roof). Each is a
// template the director makes during the night: it stages itself by where the camera is going
// (or, for the ambient ones, by the tunnel whose torch is lowest), with its body waiting off
// stage until the scare plays its "main" clip on the spawn point.

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/CreatureKit.h"
#include "game/content/NightSceneThreats.h"
#include "game/content/ThreatAssets.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/presentation/SelfDestruct.h"
#include "game/threats/LightFlicker.h"
#include "game/threats/Monster.h"
#include "game/threats/Torch.h"

namespace gk::content {
namespace {

// Builds five staged scares in one order: a Rig is made and fleshed, an AnimationClip is keyed
// against that rig's joints, Stage places the root and hangs the body on it, and the builder then
// fills in the Monster's fields. The joints must exist before the clip, because track paths are
// read from them with PathOf. Stage turns the root toward whatever it should face, so positive z
// in a clip means closer to the target. This offset drops the waiting body 60 units below its root
// until the Monster needs it.
constexpr glm::vec3 kOffStage{0.0f, -60.0f, 0.0f};
const Color kPaleEyes{1.0f, 0.82f, 0.45f, 1.0f};
const Color kEmberEyes{1.0f, 0.35f, 0.12f, 1.0f};

// A tall, starved body: hips, a ribcage, a long neck and head, arms to the knees, thin legs.
struct Body {
    // These are borrowed pointers into the rig's joint tree. Gaunt fills each one, and the clip
    // builders use them only to look up paths and set poses.
    Transform *hips, *chest, *neck, *head, *jaw;
    Transform *armL, *armR, *foreL, *foreR, *handL, *handR;
    Transform *thighL, *thighR, *shinL, *shinR;
};

// Builds from the hips outward, so every offset is relative to the parent joint. At scale 1 the
// hips stand at 1.0, the thighs start 0.02 lower, and thigh and shin are 0.5 each, which puts the
// ends of the legs at about floor level.
Body Gaunt(Rig& rig, float scale) {
    Body body{};
    // Scales offsets and sizes given as vectors. Plain lengths passed to Limb, Head and Arm have
    // to be multiplied by scale by hand, or they would stop matching the joints at other scales.
    const auto s = [scale](float x, float y, float z) { return glm::vec3(x, y, z) * scale; };
    Transform& root = rig.Root().GetTransform();
    body.hips = &rig.Joint("Hips", root, s(0, 1.0f, 0));
    rig.Flesh(*body.hips, Lump(s(0.16f, 0.11f, 0.1f), 0.25f, 11));
    body.chest = &rig.Joint("Chest", *body.hips, s(0, 0.06f, 0));
    rig.Flesh(*body.chest, Lump(s(0.17f, 0.36f, 0.12f), 0.3f, 12), s(0, 0.38f, 0));
    // The lumps climb from 0.12 to 0.67 (0.12 + 0.11 * 5), ending just short of the neck joint at
    // 0.74.
    for (int i = 0; i < 6; ++i)  // the spine standing out of the back
        rig.Flesh(*body.chest, Lump(s(0.035f, 0.03f, 0.04f), 0.2f, 20 + i),
                  s(0, 0.12f + 0.11f * i, -0.11f));
    body.neck = &rig.Joint("Neck", *body.chest, s(0, 0.74f, 0.03f));
    // A limb hangs down from its joint, as the thighs and shins below do, so the neck's is turned
    // half over to rise from the chest instead.
    rig.Flesh(*body.neck, Limb(0.2f * scale, 0.04f * scale, 0.035f * scale, 13), glm::vec3(0.0f),
              {180, 0, 0});
    body.head = &rig.Head(*body.neck, s(0.1f, 0.13f, 0.12f), 0.08f * scale, 0.019f * scale);
    // Sets the head at 0.18, slightly inside the 0.2 long neck, so that no gap shows between them.
    body.head->SetLocalPosition(s(0, 0.18f, 0.02f));
    // The jaw is reached by name, so it depends on Rig::Head naming that child "Jaw". The clips
    // key it separately from the head.
    body.jaw = body.head->Find("Jaw");
    // Side -1 is left at negative x and +1 is right. The L or R suffix keeps joint names distinct,
    // which the Find calls below and the clip paths rely on.
    for (int side = -1; side <= 1; side += 2) {
        const std::string name = side < 0 ? "L" : "R";
        Transform& shoulder = rig.Joint("Shoulder" + name, *body.chest, s(side * 0.2f, 0.66f, 0));
        Transform& arm =
            rig.Arm(name, shoulder, 0.5f * scale, 0.52f * scale, 0.042f * scale, 4, 0.19f * scale);
        Transform& thigh = rig.Joint("Thigh" + name, *body.hips, s(side * 0.1f, -0.02f, 0));
        rig.Flesh(thigh, Limb(0.5f * scale, 0.06f * scale, 0.04f * scale, 30 + side));
        // The knee sits exactly one thigh length (0.5) below the thigh joint. Change one number
        // and the other must follow, or the leg comes apart.
        Transform& shin = rig.Joint("Shin" + name, thigh, s(0, -0.5f, 0));
        rig.Flesh(shin, Limb(0.5f * scale, 0.042f * scale, 0.028f * scale, 32 + side));
        (side < 0 ? body.armL : body.armR) = &arm;
        (side < 0 ? body.foreL : body.foreR) = arm.Find(name + "Fore");
        (side < 0 ? body.handL : body.handR) = arm.Find(name + "Fore/" + name + "Hand");
        (side < 0 ? body.thighL : body.thighR) = &thigh;
        (side < 0 ? body.shinL : body.shinR) = &shin;
    }
    return body;
}

// Both hands' fingers curled by these angles at these times, each keeping its spread.
void CurlFingers(AnimationClip& clip, const Rig& rig, const Body& body,
                 std::initializer_list<std::pair<float, float>> curl) {
    // Each finger gets a rotation track of its own with the same key times, so the two hands close
    // together.
    for (Transform* hand : {body.handL, body.handR}) {
        for (Transform* finger : hand->Children()) {
            // A hand may have children that are not fingers, and those keep their pose. The test
            // is on the object's name, so renaming the finger joints would silently leave the
            // hands still.
            if (finger->GetGameObject().name.find("Finger") == std::string::npos) continue;
            // A key holds all three angles, so the finger's present z is copied into each one.
            // Without it, the first key would pull the fingers together. Call this while the
            // fingers are still in their built pose.
            Keys keys;
            for (const auto& [time, angle] : curl)
                keys.emplace_back(time, glm::vec3(angle, 0.0f, finger->LocalEulerAngles().z));
            clip.rotations.push_back(Turn(rig.PathOf(*finger), keys));
        }
    }
}

// The parts every monster template shares: its root where it stands, turned to face the way
// given; the spawn point with the animator that plays "main"; the body waiting off stage; the
// one sound source of its scare.
struct Staging {
    // These point at what Stage has just created and own nothing. They stay null until Stage fills
    // them.
    SceneObject* root = nullptr;
    Monster* monster = nullptr;
    Transform* spawn = nullptr;
    Animator* animator = nullptr;
};

// Takes a finished rig and clip, and returns the root with a Monster already wired to its spawn
// point, sound and body. The builder then sets only what is particular to its own scare.
Staging Stage(Engine& engine, const Places& places, const std::string& name, glm::vec3 at,
              glm::vec3 facing, Rig& rig, std::shared_ptr<AnimationClip> clip) {
    Staging staging;
    SceneObject& root = engine.CreateObject(name);
    root.GetTransform().SetPosition(at);
    // The direction is normalized here, so callers may pass any length except zero, which has no
    // direction to turn to.
    root.GetTransform().SetRotation(LookRotation(glm::normalize(facing)));
    // The spawn point has no offset from the root, so a clip position of zero is exactly the place
    // and facing given to Stage.
    SceneObject& spawn = engine.CreateObject("Spawn", &root.GetTransform());
    Animator& animator = spawn.AddComponent<Animator>();
    animator.AddState("main", std::move(clip));
    // Left disabled so that "main" does not run while the monster is only waiting. The animator
    // has to be enabled before the scare can move.
    animator.SetEnabled(false);
    // The false keeps the rig's local transform instead of its world one, and the next line then
    // sets the local position outright, so the body waits directly under its own root.
    rig.Root().GetTransform().SetParent(&root.GetTransform(), false);
    rig.Root().GetTransform().SetLocalPosition(kOffStage);
    AudioSource& audio = root.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    // Half spatial: the scare still comes from a direction, but part of it is heard regardless of
    // where the listener faces. The linear rolloff below starts at 3 units and ends at 40.
    audio.spatialBlend = 0.5f;
    audio.rolloffMode = AudioRolloffMode::Linear;
    audio.minDistance = 3.0f;
    audio.maxDistance = 40.0f;
    // Places may come without a game, in which case the source keeps its default mixer.
    if (places->game) audio.mixer = places->game->audioMixer;
    Monster& monster = root.AddComponent<Monster>();
    monster.spawnPosition = &spawn.GetTransform();
    monster.myAudio = &audio;
    monster.myGraphics = &rig.Root().GetTransform();
    staging.root = &root;
    staging.monster = &monster;
    staging.spawn = &spawn.GetTransform();
    staging.animator = &animator;
    return staging;
}

// The length is given by hand and not worked out from the keys, so it has to be kept in step with
// the last key of the longest track. Tracks that end earlier, such as the Watcher's neck at 6.0 of
// 7.0, hold their last pose.
std::shared_ptr<AnimationClip> NewClip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

// --- Kill: out of the dark --------------------------------------------------------------------

// It crouches at the edge of the light, looks at the player with its head on one side, and
// comes: up on its legs, arms wide, jaw open, until its face is all there is.
SceneObject& Lunger(Engine& engine, const Places& places) {
    const ThreatAssets& sounds = ThreatAssets::Get();
    const Rooms room = places->RoomAhead();
    // The room, its view and its depth are read once, here, so the place, the length of the run
    // and the room it is allowed in all agree.
    const ThreatPlaces::View view = places->ViewOf(room);
    const float depth = places->Depth(room);
    Rig rig(engine, MakeCreatureLook(kPaleEyes, false), 0x1A6E);
    const Body body = Gaunt(rig, 1.05f);
    auto clip = NewClip("main", 2.6f);
    // It starts at the full depth and ends 0.95 short of the viewpoint. With a depth of 4 it runs
    // 3.05, and is at 2.65 by 2.0 seconds. Below a depth of 1.85 the key at 2.0 would fall behind
    // the 0.5 reached at 1.5, and it would back away in the middle of its rush.
    const float reach = depth - 0.95f;
    clip->positions.push_back(Move("", {{0.0f, {0, 0, 0}},
                                        {1.2f, {0, 0, 0}},
                                        {1.5f, {0, 0, 0.5f}},
                                        {2.0f, {0, 0, reach - 0.4f}},
                                        {2.6f, {0, 0, reach}}}));
    // These keys replace the joint's built offset, which stands at 1.05 for this scale, so the
    // crouch is an absolute height and does not follow the scale passed to Gaunt.
    clip->positions.push_back(Move(rig.PathOf(*body.hips), {{0.0f, {0, 0.55f, 0}},
                                                            {1.2f, {0, 0.55f, 0}},
                                                            {1.8f, {0, 0.55f, 0}},
                                                            {2.6f, {0, 0.42f, 0}}}));
    // The pitches of hips, chest and neck add up along the chain and are balanced to keep the face
    // on the player: 35 + 25 - 55 = 5 degrees at the start and 34 + 14 - 44 = 4 at the end. Change
    // one and another must make up for it.
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.hips),
             {{0.0f, {35, 0, 0}}, {1.2f, {35, 0, 0}}, {1.8f, {30, 0, 0}}, {2.6f, {34, 0, 0}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.chest),
             {{0.0f, {25, 0, 0}}, {1.2f, {30, 0, 6}}, {1.8f, {18, 0, 0}}, {2.6f, {14, 0, 0}}}));
    // The z angle is the tilt of the head. It peaks at 1.2, the moment before the body moves, and
    // is gone by 1.8, so the face is upright during the rush.
    clip->rotations.push_back(Turn(rig.PathOf(*body.neck), {{0.0f, {-55, 0, 0}},
                                                            {0.8f, {-50, 0, 25}},
                                                            {1.2f, {-48, 0, 30}},
                                                            {1.8f, {-40, 0, 0}},
                                                            {2.6f, {-44, 0, -6}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.jaw),
             {{0.0f, {4, 0, 0}}, {1.2f, {12, 0, 0}}, {1.8f, {42, 0, 0}}, {2.6f, {50, 0, 0}}}));
    for (int side = -1; side <= 1; side += 2) {
        Transform* arm = side < 0 ? body.armL : body.armR;
        Transform* fore = side < 0 ? body.foreL : body.foreR;
        Transform* thigh = side < 0 ? body.thighL : body.thighR;
        Transform* shin = side < 0 ? body.shinL : body.shinR;
        // Mirrors the sideways angles: the same keys swing the left limb to one side and the right
        // limb to the other.
        const float out = static_cast<float>(side);
        clip->rotations.push_back(Turn(rig.PathOf(*arm), {{0.0f, {-55, 0, out * 12}},
                                                          {1.2f, {-58, 0, out * 14}},
                                                          {1.8f, {-105, 0, out * 40}},
                                                          {2.6f, {-95, 0, out * 48}}}));
        clip->rotations.push_back(Turn(
            rig.PathOf(*fore), {{0.0f, {-25, 0, 0}}, {1.8f, {-10, 0, 0}}, {2.6f, {-35, 0, 0}}}));
        // While crouched, the hips' 35 degrees and this -85 leave the thigh 50 degrees forward,
        // and the shin's 105 brings the lower leg 55 degrees back. By 1.8 both joints have opened,
        // which reads as the spring.
        clip->rotations.push_back(Turn(rig.PathOf(*thigh), {{0.0f, {-85, 0, out * 8}},
                                                            {1.2f, {-85, 0, out * 8}},
                                                            {1.8f, {-25, 0, 0}},
                                                            {2.6f, {-12, 0, 0}}}));
        clip->rotations.push_back(Turn(
            rig.PathOf(*shin),
            {{0.0f, {105, 0, 0}}, {1.2f, {105, 0, 0}}, {1.8f, {35, 0, 0}}, {2.6f, {18, 0, 0}}}));
    }
    // More negative angles close the fingers: they are nearly straight in mid rush and clawed at
    // the end.
    CurlFingers(*clip, rig, body, {{0.0f, -15.0f}, {1.8f, -5.0f}, {2.6f, -55.0f}});

    // The root faces against the view, toward the camera, which is what makes the clip's positive
    // z a run at the player.
    const Staging staging =
        Stage(engine, places, "Lunger", view.Floor(depth), -view.forward, rig, clip);
    Monster& m = *staging.monster;
    // It was placed for this one room's view, so it may appear in no other.
    m.availableRooms = {room};
    m.isKillScare = true;
    m.startDelay = 0.3f;
    // The run is aimed at the view as it was when the monster was built, so the camera has to hold
    // still for the face to arrive in front of it.
    m.freezeCamera = true;
    m.shakeCamera = true;
    m.shakeDelay = 1.3f;
    m.fogTarget = 6.0f;
    m.fogTargetSpeed = 0.05f;
    m.myIntroClips = {sounds.growl};
    m.myClips = {sounds.killStinger};
    // Equal to the clip's 1.2 second key, the last one before it starts forward. Retime the two
    // together.
    m.audioDelay = 1.2f;
    return *staging.root;
}

// --- Kill: out of the ground ------------------------------------------------------------------

// The blast the ground gives as the thing breaks out: dust that hangs, sparks, grit falling back,
// and a flare of light on the walls.
Template RockBlast() {
    // The returned template captures nothing, so it can be kept by the Monster and run long after
    // Burrower has returned.
    return [](Engine& engine) -> SceneObject& {
        SceneObject& blast = engine.CreateObject("RockBlast");
        // Must outlast the slowest dust: the second burst at 0.1 plus a 5 second lifetime ends at
        // about 5.1. A shorter time would make the cloud vanish in mid air.
        blast.AddComponent<SelfDestruct>().timeToLive = 8.0f;
        // Makes a one-shot system. With no looping and an emission rate of zero, particles come
        // only from the bursts each caller lists.
        auto burst = [&](const char* name, uint64_t seed) -> ParticleSystem& {
            SceneObject& object = engine.CreateObject(name, &blast.GetTransform());
            ParticleSystem& system = object.AddComponent<ParticleSystem>();
            system.seed = seed;
            system.loop = false;
            system.duration = 1.0f;
            system.emissionRate = 0.0f;
            return system;
        };
        ParticleSystem& dust = burst("Dust", 0xD057);
        dust.bursts = {{0.0f, 30}, {0.1f, 20}};
        dust.startLifetime = 5.0f;
        dust.startSpeed = 2.2f;
        dust.startSize = 0.7f;
        dust.coneAngle = 70.0f;
        dust.drag = 1.2f;
        dust.gravityModifier = 0.02f;
        dust.startColor = {0.28f, 0.24f, 0.2f, 0.3f};
        dust.endColor = {0.2f, 0.18f, 0.16f, 0.0f};
        // Each puff swells as it fades, from 0.7 * 0.6 = 0.42 to 0.7 * 3.5 = 2.45 across.
        dust.sizeOverLifetime = AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 3.5f);
        // Additive blending can only brighten what is behind it, so dark dust has to be blended
        // normally to be seen. The grit below needs the same.
        dust.GetMaterial().additive = false;
        ParticleSystem& sparks = burst("Sparks", 0x5FA4);
        sparks.bursts = {{0.0f, 50}};
        sparks.startLifetime = 0.8f;
        sparks.startSpeed = 7.0f;
        sparks.startSize = 0.04f;
        sparks.coneAngle = 60.0f;
        sparks.gravityModifier = 1.0f;
        sparks.startColor = {1.0f, 0.75f, 0.35f, 1.0f};
        sparks.endColor = {0.9f, 0.3f, 0.05f, 0.0f};
        ParticleSystem& grit = burst("Grit", 0x6417);
        grit.bursts = {{0.0f, 80}};
        grit.startLifetime = 1.6f;
        grit.startSpeed = 5.0f;
        grit.startSize = 0.06f;
        grit.coneAngle = 55.0f;
        grit.gravityModifier = 1.4f;
        grit.startColor = {0.12f, 0.1f, 0.09f, 1.0f};
        grit.endColor = {0.1f, 0.09f, 0.08f, 0.6f};
        grit.GetMaterial().additive = false;
        SceneObject& flare = engine.CreateObject("Flare", &blast.GetTransform());
        flare.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        Light& light = flare.AddComponent<Light>();
        light.color = {1.0f, 0.62f, 0.3f, 1.0f};
        light.range = 9.0f;
        // Dark until the clip drives it. The first key then sets it to 7.
        light.intensity = 0.0f;
        auto fade = std::make_shared<AnimationClip>();
        fade->name = "flare";
        // The clip's setter keeps a handle and not a reference, so it can tell when the light has
        // been destroyed and do nothing.
        Handle<Light> lit(light);
        // The dip to 2.5 and the return to 4 make the flash stutter before it dies at 1.2. The
        // clamp in the setter keeps the intensity from going negative if the curve dips below zero
        // between keys.
        fade->floats.push_back(
            {"intensity", AnimationCurve{{0.0f, 7.0f}, {0.15f, 2.5f}, {0.3f, 4.0f}, {1.2f, 0.0f}},
             [lit](float v) {
                 if (lit) lit->intensity = std::max(0.0f, v);
             }});
        Animator& animator = flare.AddComponent<Animator>();
        animator.AddState("flare", fade);
        // Played at once, unlike a monster's clip, because making the blast is itself the cue.
        animator.Play("flare");
        return blast;
    };
}

// Something under the floor: the ground bursts, rock flies at the player, and a head of many
// eyes hauls itself out on two long arms and comes with its jaw open.
SceneObject& Burrower(Engine& engine, const Places& places) {
    const ThreatAssets& sounds = ThreatAssets::Get();
    const Rooms room = places->RoomAhead();
    const ThreatPlaces::View view = places->ViewOf(room);
    // Breaks out no further than 5.5 away, however long the view: a depth of 8 becomes 5.5, while
    // a depth of 4 stays 4.
    const float depth = std::min(5.5f, places->Depth(room));
    Rig rig(engine, MakeCreatureLook(kEmberEyes, false), 0xB0A1);
    Transform& root = rig.Root().GetTransform();
    // The hips sit at the root's origin because there are no legs. The clip sinks and raises the
    // whole body instead.
    Transform& hips = rig.Joint("Hips", root, {0, 0, 0});
    rig.Flesh(hips, Lump({0.5f, 0.55f, 0.42f}, 0.35f, 41), {0, 0.45f, 0});
    Transform& neck = rig.Joint("Neck", hips, {0, 0.95f, 0.12f});
    Transform& head = rig.Head(neck, {0.28f, 0.3f, 0.32f}, 0.2f, 0.022f);
    // More eyes, scattered over the brow.
    const CreatureLook look = MakeCreatureLook(kEmberEyes, false);
    const glm::vec3 extra[] = {{-0.17f, 0.36f, 0.3f},
                               {0.16f, 0.37f, 0.31f},
                               {-0.07f, 0.43f, 0.3f},
                               {0.09f, 0.44f, 0.29f},
                               {0.22f, 0.3f, 0.27f}};
    for (const glm::vec3& at : extra) {
        // Added to the rig's own list so that these count among its eyes along with those Head
        // made.
        rig.eyes.emplace_back(&rig.Shape(head, MeshBuilder::Sphere(0.014f, 6, 8), look.eyes, at));
    }
    Transform* jaw = head.Find("Jaw");
    // Index 0 is left and 1 is right. The arms are kept here because the track loop further down
    // needs them again.
    Transform* arms[2];
    for (int side = -1; side <= 1; side += 2) {
        Transform& shoulder =
            rig.Joint(side < 0 ? "ShoulderL" : "ShoulderR", hips, {side * 0.45f, 0.8f, 0.1f});
        arms[side < 0 ? 0 : 1] =
            &rig.Arm(side < 0 ? "L" : "R", shoulder, 0.9f, 0.85f, 0.075f, 4, 0.34f);
    }
    auto clip = NewClip("main", 3.4f);
    // It waits 2.6 below the floor until 0.35, the same moment as explosionDelay, so the blast
    // covers its arrival. At a depth of 5.5 it is 3.6 forward by 2.2 seconds and 4.2 at the end,
    // stopping 1.3 short of the viewpoint.
    clip->positions.push_back(Move("", {{0.0f, {0, -2.6f, 0}},
                                        {0.35f, {0, -2.6f, 0}},
                                        {0.7f, {0, -0.55f, 0.2f}},
                                        {1.0f, {0, -0.2f, 0.3f}},
                                        {2.2f, {0, 0.05f, depth - 1.9f}},
                                        {3.4f, {0, 0.25f, depth - 1.3f}}}));
    clip->rotations.push_back(Turn(rig.PathOf(hips), {{0.0f, {30, 0, 0}},
                                                      {0.7f, {-12, 0, 0}},
                                                      {1.0f, {8, 0, 5}},
                                                      {2.2f, {22, 0, -5}},
                                                      {3.4f, {18, 0, 0}}}));
    clip->rotations.push_back(Turn(rig.PathOf(neck), {{0.0f, {0, 0, 0}},
                                                      {0.7f, {-30, 0, 0}},
                                                      {1.0f, {-10, 0, 15}},
                                                      {2.2f, {-32, 0, 0}},
                                                      {3.4f, {-38, 0, -10}}}));
    clip->rotations.push_back(Turn(rig.PathOf(*jaw), {{0.0f, {5, 0, 0}},
                                                      {0.7f, {52, 0, 0}},
                                                      {1.0f, {35, 0, 0}},
                                                      {2.2f, {22, 0, 0}},
                                                      {3.4f, {62, 0, 0}}}));
    for (int side = -1; side <= 1; side += 2) {
        Transform& arm = *arms[side < 0 ? 0 : 1];
        const float out = static_cast<float>(side);
        const std::string name = side < 0 ? "L" : "R";
        // At 0.7 the arms are thrown up past the head, as if hauling on the rim, then they spread
        // at 1.0 and reach forward as it crawls.
        clip->rotations.push_back(Turn(rig.PathOf(arm), {{0.0f, {0, 0, 0}},
                                                         {0.7f, {-160, 0, out * 40}},
                                                         {1.0f, {-120, 0, out * 62}},
                                                         {2.2f, {-70, 0, out * 22}},
                                                         {3.4f, {-100, 0, out * 55}}}));
        clip->rotations.push_back(Turn(
            rig.PathOf(*arm.Find(name + "Fore")),
            {{0.0f, {0, 0, 0}}, {0.7f, {-20, 0, 0}}, {2.2f, {-60, 0, 0}}, {3.4f, {-30, 0, 0}}}));
    }

    const Staging staging =
        Stage(engine, places, "Burrower", view.Floor(depth), -view.forward, rig, clip);
    Monster& m = *staging.monster;
    m.availableRooms = {room};
    m.isKillScare = true;
    m.startDelay = 0.6f;
    m.freezeCamera = true;
    m.shakeCamera = true;
    m.shakeDelay = 0.3f;
    m.fogTarget = 4.5f;
    m.fogTargetSpeed = 0.08f;
    m.explodeBomb = true;
    // Matches the clip key at which the body starts to rise. If one moves without the other, it
    // comes through unbroken floor or the ground bursts over nothing.
    m.explosionDelay = 0.35f;
    m.explosionTemplate = RockBlast();
    m.explosionLight = places->blastLight;
    m.myIntroClips = {sounds.rockBurst};
    m.myClips = {sounds.killStinger};
    m.audioDelay = 1.0f;
    // The rock it breaks through, thrown at the player, and a floor for it to land on.
    Transform* r = &staging.root->GetTransform();
    SceneObject& pivot = engine.CreateObject("BlastPivot", r);
    m.explosionPivot = &pivot.GetTransform();
    SceneObject& centre = engine.CreateObject("BlastCentre", r);
    // Below and behind the rocks, which lie between -0.4 and 0.5 in z. A force spreading from here
    // drives them upward and toward the player, who is on the positive z side.
    centre.GetTransform().SetLocalPosition({0.0f, -0.6f, -0.8f});
    m.explosionForce = &centre.GetTransform();
    m.explosionStrength = 900.0f;
    SceneObject& floor = engine.CreateObject("BlastFloor", r);
    // The box is 0.2 thick and centred at -0.1, so its top is level with the root. At a depth of
    // 5.5 it is 9.5 long and runs from -2 to 7.5, two units past each end of the path.
    floor.GetTransform().SetLocalPosition({0.0f, -0.1f, depth * 0.5f});
    floor.AddComponent<BoxCollider>().size = {5.0f, 0.2f, depth + 4.0f};
    // A fixed seed gives the same pile each time. All values are drawn from this one sequence, so
    // adding or reordering a draw changes every rock after it.
    Random scatter(0xDEB5);
    for (int i = 0; i < 9; ++i) {
        const float size = scatter.Range(0.15f, 0.38f);
        SceneObject& rock = engine.CreateObject("BlastRock", r);
        // Half the size plus 0.02 lifts the rock's centre so that it rests just above the floor
        // and does not start inside the collider.
        rock.GetTransform().SetLocalPosition(
            {scatter.Range(-0.6f, 0.6f), size * 0.5f + 0.02f, scatter.Range(-0.4f, 0.5f)});
        rock.GetTransform().SetLocalRotation(scatter.RotationUniform());
        MeshRenderer& shape = rock.AddComponent<MeshRenderer>();
        shape.mesh = MeshBuilder::RockBlock(glm::vec3(size), 0.35f,
                                            static_cast<uint32_t>(scatter.NextBits() & 0xFFFF));
        shape.SetSharedMaterial(places->m.rock);
        rock.AddComponent<BoxCollider>().size = glm::vec3(size * 0.9f);
        Rigidbody& body = rock.AddComponent<Rigidbody>();
        // A kinematic body ignores forces and gravity, so the rocks lie still until this is
        // cleared. They are handed to the Monster in rigidbodies for that.
        body.isKinematic = true;
        // Mass grows with size and not with volume, from 1.8 for the smallest rock to about 4.6
        // for the largest, so one push throws them all at comparable speeds.
        body.mass = 12.0f * size;
        m.rigidbodies.emplace_back(&body);
    }
    // The dust hangs on where it broke out, and settles after the scare.
    SceneObject& haze = engine.CreateObject("Haze", r);
    haze.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.3f});
    ParticleSystem& dust = haze.AddComponent<ParticleSystem>();
    dust.seed = 0x4A2E;
    // Waits to be started through m.particles. At 14 a second, each living 4 seconds, it settles
    // at about 56 puffs in the air.
    dust.playOnAwake = false;
    dust.emissionRate = 14.0f;
    dust.startLifetime = 4.0f;
    dust.startSpeed = 0.5f;
    dust.startSize = 1.2f;
    dust.coneAngle = 80.0f;
    dust.startColor = {0.24f, 0.21f, 0.18f, 0.12f};
    dust.endColor = {0.2f, 0.18f, 0.16f, 0.0f};
    dust.GetMaterial().additive = false;
    m.particles = &dust;
    return *staging.root;
}

// --- Ambient ----------------------------------------------------------------------------------

// The light of tunnel 1..4's torch.
Handle<Light> TorchLight(const Places& places, int tunnel) {
    // Gives an empty handle when there is no game, when what the game returns is not a Torch, or
    // when the torch has no flicker component. The light itself is held one step further in, by
    // that component.
    auto* torch = places->game ? dynamic_cast<Torch*>(places->game->TorchOf(tunnel)) : nullptr;
    return torch && torch->myLight ? torch->myLight->myLight : Handle<Light>();
}

// The flame shrinking to a third while the thing is there, over the clip's length.
AnimationCurve Guttering(float from, float to, float length) {
    // The values are factors, with 1 at both ends so the light returns to where it was. The times
    // must rise: 0, from, to, length. The Watcher's 1.2, 5.5 and 7.0 give 0.35 at 1.2, 0.4 at 5.5
    // and full again at 7.
    return AnimationCurve{{0.0f, 1.0f}, {from, 0.35f}, {to, 0.4f}, {length, 1.0f}};
}

// Where an ambient monster waits: in the tunnel the player is in, or else the one whose torch
// burns lowest.
int TunnelFor(const Places& places, Rooms room) {
    // The result is a tunnel number starting at 1, and callers subtract 1 to index the tunnels.
    // The cast relies on the tunnel rooms having those same numbers in Rooms.
    return IsTunnelRoom(room) ? static_cast<int>(room) : places->DarkestTunnel();
}

// At the far end of a tunnel, just where the torch's light gives out: a tall thing that stands and
// looks, its head going over to one side, and steps back into the dark.
SceneObject& Watcher(Engine& engine, const Places& places) {
    const ThreatAssets& sounds = ThreatAssets::Get();
    const Rooms ahead = places->RoomAhead();
    const int tunnel = TunnelFor(places, ahead);
    const Transform& bore = *places->tunnels[static_cast<size_t>(tunnel - 1)];
    // The true goes with the alpha fades set further down. The builders that pass false here ask
    // for no fade.
    Rig rig(engine, MakeCreatureLook(kPaleEyes, true), 0x3A7C);
    const Body body = Gaunt(rig, 1.12f);
    auto clip = NewClip("main", 7.0f);
    // Stands still for five seconds, then moves back 0.9. The fade out is also delayed by 5.0, so
    // it dissolves as it retreats.
    clip->positions.push_back(
        Move("", {{0.0f, {0, 0, 0}}, {5.0f, {0, 0, 0}}, {7.0f, {0, 0, -0.9f}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.hips),
             {{0.0f, {4, 0, 0}}, {2.0f, {4, 0, 3}}, {4.0f, {5, 0, -2}}, {7.0f, {4, 0, 2}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.chest), {{0.0f, {14, 0, 0}}, {7.0f, {18, 0, -4}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.neck),
             {{0.0f, {-8, 0, 0}}, {2.5f, {-4, 0, 34}}, {4.5f, {-9, 0, 40}}, {6.0f, {-8, 0, 8}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.jaw), {{0.0f, {3, 0, 0}}, {3.5f, {20, 0, 0}}, {4.5f, {6, 0, 0}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.armL), {{0.0f, {-4, 0, -4}}, {7.0f, {-6, 0, -2}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.armR), {{0.0f, {-4, 0, 4}}, {7.0f, {-2, 0, 6}}}));
    // Still until 3.0, then two quick clenches between 3.0 and 3.6, around the time the jaw is
    // widest.
    CurlFingers(*clip, rig, body,
                {{0.0f, -8.0f},
                 {3.0f, -10.0f},
                 {3.2f, -45.0f},
                 {3.4f, -5.0f},
                 {3.6f, -40.0f},
                 {7.0f, -12.0f}});
    clip->floats.push_back(Dimmer(TorchLight(places, tunnel), Guttering(1.2f, 5.5f, 7.0f)));

    // Two units deeper than the torch, in the tunnel's own frame, facing back along the bore
    // toward its mouth.
    const glm::vec3 at = bore.TransformPoint({0.2f, 0.03f, places->t.torchDepth + 2.0f});
    const Staging staging = Stage(engine, places, "Watcher", at, -bore.Forward(), rig, clip);
    Monster& m = *staging.monster;
    m.availableRooms = {static_cast<Rooms>(tunnel)};
    // With the player outside the tunnels, it may also be seen from the hub. If the darkest tunnel
    // is 3, the rooms are 3 and tunnels; a player already in tunnel 2 gives only 2.
    if (!IsTunnelRoom(ahead)) m.availableRooms.push_back(Rooms::tunnels);
    // The renderers the fades act on. Taken after Gaunt has added all its flesh, so that no part
    // is left out.
    m.myRenderers = rig.renderers;
    m.shouldFadeAlphaIn = true;
    m.fadeAlphaInSpeed = 1.6f;
    m.shouldFadeAlphaOut = true;
    m.fadeAlphaOutDelay = 5.0f;
    m.fadeAlphaOutSpeed = 1.8f;
    m.myIntroClips = {sounds.whispers};
    m.myClips = {sounds.ambientStinger};
    m.audioDelay = 2.2f;
    return *staging.root;
}

// By the torch, round the timber post: long fingers feel their way out of the rock wall, tap the
// wood one after another, and something's eyes look round the post.
SceneObject& Reacher(Engine& engine, const Places& places) {
    const ThreatAssets& sounds = ThreatAssets::Get();
    const int tunnel = TunnelFor(places, places->RoomAhead());
    const Transform& bore = *places->tunnels[static_cast<size_t>(tunnel - 1)];
    const NightSceneTuning& t = places->t;
    // The wall the torch hangs on (the tunnel's own frame is turned round), the first post past it.
    const float wall = -t.torchSide[static_cast<size_t>(tunnel - 1)];
    // Posts stand at 1 plus whole multiples of the spacing, and this rounds up to the next one.
    // With a torch at 6 and a spacing of 2, 5 / 2 rounds up to 3, giving 7. A torch exactly level
    // with a post gets that post.
    const float post = std::ceil((t.torchDepth - 1.0f) / t.timberSpacing) * t.timberSpacing + 1.0f;
    Rig rig(engine, MakeCreatureLook(kPaleEyes, false), 0x4EAC);
    Transform& root = rig.Root().GetTransform();
    Transform& shoulder = rig.Joint("Shoulder", root, {0, 0, 0});
    Transform& arm = rig.Arm("R", shoulder, 0.62f, 0.6f, 0.045f, 4, 0.24f);
    Transform& peek = rig.Joint("Peek", root, {0.15f, 0.2f, -0.5f});
    rig.Head(peek, {0.1f, 0.12f, 0.12f}, 0.075f, 0.014f);
    auto clip = NewClip("main", 6.0f);
    // Out of the wall, along the post, and back.
    clip->positions.push_back(Move(rig.PathOf(shoulder), {{0.0f, {0, 0, -1.3f}},
                                                          {1.2f, {0, 0, -0.72f}},
                                                          {4.6f, {0, 0, -0.66f}},
                                                          {6.0f, {0, 0, -1.4f}}}));
    // The arm is built hanging down, so -90 about x points it straight ahead, out of the wall. The
    // shoulder's track then slides it out and back along that line.
    clip->rotations.push_back(Turn(
        rig.PathOf(arm),
        {{0.0f, {-90, 0, 0}}, {1.2f, {-86, 8, 0}}, {4.6f, {-84, 10, 0}}, {6.0f, {-90, 0, 0}}}));
    clip->rotations.push_back(Turn(rig.PathOf(*arm.Find("RFore")),
                                   {{0.0f, {0, 0, 0}}, {1.2f, {-6, 30, 0}}, {6.0f, {0, 0, 0}}}));
    // The path comes from the "R" passed to Arm above, so changing that name means changing these
    // lookups too.
    Transform& hand = *arm.Find("RFore/RHand");
    clip->rotations.push_back(
        Turn(rig.PathOf(hand), {{0.0f, {0, 0, 0}}, {1.2f, {0, 0, 45}}, {6.0f, {0, 0, 0}}}));
    int f = 0;
    for (Transform* finger : hand.Children()) {
        if (finger->GetGameObject().name.find("Finger") == std::string::npos) continue;
        // Counts only real fingers, since the increment comes after the skip. The taps start at
        // 1.8, 2.15, 2.5 and so on, and each is over in 0.25, so one finger finishes before the
        // next begins.
        const float tap = 1.8f + 0.35f * static_cast<float>(f++);
        clip->rotations.push_back(Turn(rig.PathOf(*finger), {{0.0f, {-10, 0, 0}},
                                                             {1.2f, {-70, 0, 0}},
                                                             {tap, {-70, 0, 0}},
                                                             {tap + 0.12f, {-35, 0, 0}},
                                                             {tap + 0.25f, {-72, 0, 0}},
                                                             {6.0f, {-15, 0, 0}}}));
    }
    // The face comes out only from 1.8, once the hand has hold of the post, and is back in the
    // wall at 5.0 while the arm is still withdrawing.
    clip->positions.push_back(Move(rig.PathOf(peek), {{0.0f, {0.15f, 0.2f, -0.9f}},
                                                      {1.8f, {0.15f, 0.2f, -0.9f}},
                                                      {2.6f, {0.2f, 0.22f, -0.42f}},
                                                      {4.2f, {0.2f, 0.22f, -0.4f}},
                                                      {5.0f, {0.15f, 0.2f, -0.95f}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(peek), {{0.0f, {0, -70, 0}}, {2.6f, {0, -95, 18}}, {4.2f, {0, -95, 24}}}));
    clip->floats.push_back(Dimmer(TorchLight(places, tunnel), Guttering(1.0f, 4.6f, 6.0f)));

    // The root stands at the post, in the wall, facing into the tunnel.
    const glm::vec3 at = bore.TransformPoint({wall * 1.05f, 1.5f, post + 0.22f});
    const glm::vec3 inward = bore.TransformDirection({-wall, 0.0f, 0.0f});
    const Staging staging = Stage(engine, places, "Reacher", at, inward, rig, clip);
    Monster& m = *staging.monster;
    // Only the tunnel it was built in, even when that was chosen as the darkest one, because the
    // post is not placed for a view from the hub.
    m.availableRooms = {static_cast<Rooms>(tunnel)};
    m.startDelay = 0.8f;
    m.myIntroClips = {sounds.clawScrape};
    m.myClips = {sounds.ambientStinger};
    m.audioDelay = 2.4f;
    return *staging.root;
}

// Up under the hub's roof, between the tunnel mouths: a long body hanging head down lets itself
// lower, turns its face to the player, breathes, and draws back up into the dark.
SceneObject& Hanger(Engine& engine, const Places& places) {
    const ThreatAssets& sounds = ThreatAssets::Get();
    const NightSceneTuning& t = places->t;
    Rig rig(engine, MakeCreatureLook(kPaleEyes, true), 0x4A6E);
    const Body body = Gaunt(rig, 1.0f);
    // Head down, still facing the way the root faces.
    body.hips->SetLocalPosition({0.0f, -0.95f, 0.0f});
    // The half turn about x puts it head down but also facing backward, and the one about y turns
    // it to the front again. The clip has no track for the hips, so this pose lasts; adding one
    // would overwrite it.
    body.hips->SetLocalEulerAngles({180.0f, 180.0f, 0.0f});
    auto clip = NewClip("main", 7.5f);
    // Starts 1.0 above its place, is fully down at 1.8, sags by 0.1 while it watches, then climbs
    // to 1.3, higher than it came from.
    clip->positions.push_back(Move(
        "",
        {{0.0f, {0, 1.0f, 0}}, {1.8f, {0, 0, 0}}, {5.4f, {0, -0.1f, 0}}, {7.5f, {0, 1.3f, 0}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.neck),
             {{0.0f, {0, -70, 0}}, {2.6f, {-10, 0, 0}}, {4.2f, {-12, 8, 28}}, {5.6f, {-8, 0, 0}}}));
    clip->rotations.push_back(
        Turn(rig.PathOf(*body.jaw), {{0.0f, {4, 0, 0}}, {3.6f, {34, 0, 0}}, {4.6f, {10, 0, 0}}}));
    for (int side = -1; side <= 1; side += 2) {
        const float out = static_cast<float>(side);
        clip->rotations.push_back(
            Turn(rig.PathOf(side < 0 ? *body.armL : *body.armR),
                 {{0.0f, {-10, 0, out * 6}}, {3.0f, {8, 0, -out * 4}}, {7.5f, {-6, 0, out * 8}}}));
        clip->rotations.push_back(Turn(rig.PathOf(side < 0 ? *body.thighL : *body.thighR),
                                       {{0.0f, {-20, 0, out * 10}}, {7.5f, {-25, 0, out * 12}}}));
    }
    CurlFingers(*clip, rig, body, {{0.0f, -10.0f}, {2.0f, -40.0f}, {4.0f, -15.0f}, {7.5f, -35.0f}});
    // The hub is seen together with all four mouths, so every torch gutters on the same curve as
    // the lantern and no single light gives it away.
    for (int tunnel = 1; tunnel <= 4; ++tunnel)
        clip->floats.push_back(Dimmer(TorchLight(places, tunnel), Guttering(1.8f, 5.4f, 7.5f)));
    clip->floats.push_back(Dimmer(places->hubLantern, Guttering(1.8f, 5.4f, 7.5f)));
    // In world space, unlike the tunnel monsters. The hips hang 0.95 below this point and the
    // straight legs are about 1.02 long, so the feet end up at the roof.
    const glm::vec3 at{0.1f, t.hubHeight - 0.05f, t.hubBack + 1.6f};
    const Staging staging = Stage(engine, places, "Hanger", at, {0.0f, 0.0f, 1.0f}, rig, clip);
    Monster& m = *staging.monster;
    m.availableRooms = {Rooms::tunnels};
    m.myRenderers = rig.renderers;
    m.shouldFadeAlphaIn = true;
    m.fadeAlphaInSpeed = 1.4f;
    m.shouldFadeAlphaOut = true;
    // Just after the climb begins at 5.4, so it fades while it is moving up and not while it hangs
    // still.
    m.fadeAlphaOutDelay = 5.6f;
    m.fadeAlphaOutSpeed = 1.6f;
    m.myIntroClips = {sounds.breathing};
    m.myClips = {sounds.ambientStinger};
    m.audioDelay = 3.4f;
    return *staging.root;
}

}  // namespace

// Each template holds its own copy of places, so it does not depend on the caller's. Nothing is
// built until the template runs, and the room ahead is read at that moment, not when this list is
// made.
std::vector<Template> KillMonsters(const Places& places) {
    return {[places](Engine& engine) -> SceneObject& { return Lunger(engine, places); },
            [places](Engine& engine) -> SceneObject& { return Burrower(engine, places); }};
}

// Watcher and Reacher choose their tunnel on each run, so the same template can put them in a
// different tunnel later in the night. Hanger has one fixed spot.
std::vector<Template> AmbientMonsters(const Places& places) {
    return {[places](Engine& engine) -> SceneObject& { return Watcher(engine, places); },
            [places](Engine& engine) -> SceneObject& { return Reacher(engine, places); },
            [places](Engine& engine) -> SceneObject& { return Hanger(engine, places); }};
}

}  // namespace gk::content
