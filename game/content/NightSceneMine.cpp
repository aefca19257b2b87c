// The mine's shapes and materials, shared by the builders of its rooms (and the menu's gallery),
// and the tunnel sceneries.

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StaticBatching.h"
#include "game/content/Materials.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/threats/LightFlicker.h"

namespace gk::content {
namespace {

// Builds the mine's objects out of a few small steps that rest on one another: Node places an
// object, Shape gives it a mesh and a material, and the rocks, timber frames, lanterns, torches
// and hands are put together from those. The builder carries shared state through these calls: the
// materials in m, the static flag and one random sequence. The materials must be set before the
// first shape, and the order of calls is part of the layout, since a draw added early shifts the
// later ones. Scenery wraps the same steps in a function that can be run later with a builder of
// its own.
constexpr float kPi = 3.14159265f;

}  // namespace

// The random sequence starts from the tuning's layout seed, so the same calls in the same order
// give the same layout. The materials are not made here: the caller assigns m before building
// shapes.
MineBuilder::MineBuilder(Engine& engine, const NightSceneTuning& tuning)
    : engine(engine), t(tuning), random(tuning.layoutSeed) {}

// Position and angles are local to the parent, and a null parent makes a root object. The rotation
// is set just when some angle differs from zero.
SceneObject& MineBuilder::Node(std::string name, Transform* parent, glm::vec3 position,
                               glm::vec3 euler) {
    SceneObject& object = engine.CreateObject(std::move(name), parent);
    object.GetTransform().SetLocalPosition(position);
    if (euler != glm::vec3(0.0f)) object.GetTransform().SetLocalRotation(Euler(euler));
    return object;
}

// The static flag is read at the moment of creation, so callers switch shapesStatic on before the
// fixed shapes and off before whatever must stay separate. The material is shared and not copied:
// changing its colour later changes the other shapes that use it.
SceneObject& MineBuilder::Shape(std::string name, Transform* parent, std::shared_ptr<Mesh> mesh,
                                std::shared_ptr<Material> material, glm::vec3 position,
                                glm::vec3 euler, glm::vec3 scale) {
    SceneObject& object = Node(std::move(name), parent, position, euler);
    if (scale != glm::vec3(1.0f)) object.GetTransform().SetLocalScale(scale);
    object.isStatic = shapesStatic;
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return object;
}

// Run this after the rooms are filled. The list is emptied at the end, so a second call does not
// combine the same rooms again, and the listed rooms must still exist when it runs.
void MineBuilder::MergeStaticRooms() {
    // Cells a few metres wide: each merged draw is lit by the few lights near it, and the view
    // leaves out the cells behind it.
    constexpr float kCellSize = 6.0f;
    for (SceneObject* room : staticRooms) StaticBatching::Combine(*room, kCellSize);
    staticRooms.clear();
}

SceneObject& MineBuilder::Rock(std::string name, Transform* parent, glm::vec3 size,
                               glm::vec3 position, float roughness, glm::vec3 euler) {
    // The longest side picks the detail: a wall 4 long gets 8 divisions, a stone 0.5 long gets 4,
    // and a side of exactly 3 still counts as small.
    const int divisions = glm::max(size.x, glm::max(size.y, size.z)) > 3.0f ? 8 : 4;
    return Shape(std::move(name), parent,
                 MeshBuilder::RockBlock(size, roughness, NextSeed(), divisions),
                 random.Value() < 0.5f ? m.rock : m.rockWet, position, euler);
}

// The centre is the point on the floor midway between the posts, and yaw turns the whole frame
// about it, in degrees.
void MineBuilder::TimberFrame(Transform* parent, glm::vec3 centre, float halfWidth, float height,
                              float yaw) {
    SceneObject& frame = Node("TimberFrame", parent, centre, {0, yaw, 0});
    Transform* f = &frame.GetTransform();
    // Drawn once per frame, so that both posts and the cap are of the same wood.
    const auto& wood = random.Value() < 0.5f ? m.timber : m.timberRotten;
    for (int side = -1; side <= 1; side += 2) {
        // A box is centred on its position, so half the height puts its foot on the floor. The
        // last angle is multiplied by side, which makes the two posts lean in opposite directions,
        // by 1 to 4 degrees.
        Shape("Post", f, MeshBuilder::Box({0.2f, height, 0.2f}), wood,
              {side * halfWidth, height * 0.5f, 0},
              {random.Range(-2.0f, 2.0f), 0, side * random.Range(1.0f, 4.0f)});
    }
    // The cap reaches 0.125 past the outer face of each post, and its underside lies 0.06 below
    // their tops, so the joint stays closed when the pieces tilt.
    Shape("Cap", f, MeshBuilder::Box({halfWidth * 2.0f + 0.45f, 0.22f, 0.24f}), wood,
          {0, height + 0.05f, 0}, {0, 0, random.Range(-2.5f, 2.5f)});
}

// Scatters stones along the line from a to c. The sideways spread is along x whatever the line's
// direction: on a line that itself runs along x it makes the row up to halfWidth longer at each
// end instead of wider.
void MineBuilder::Rubble(Transform* parent, glm::vec3 a, glm::vec3 c, float halfWidth, int count) {
    for (int i = 0; i < count; ++i) {
        const float u = random.Value();
        const float side = random.Range(-1.0f, 1.0f);
        glm::vec3 p = glm::mix(a, c, u);
        p.x += side * halfWidth;
        const float s = random.Range(0.12f, 0.42f);
        // The centre is raised by less than half the stone's height, so it sits a little in the
        // ground: with s at 0.4 the block is 0.28 high, its centre at 0.1 and its underside at
        // -0.04.
        Rock("Stone", parent, {s * 1.3f, s * 0.7f, s}, p + glm::vec3(0, s * 0.25f, 0), 0.3f,
             {0, random.Range(0.0f, 360.0f), random.Range(-15.0f, 15.0f)});
    }
}

// The position is the middle of the glass, not the hook: the chain rises from there to 0.61 above
// it.
SceneObject& MineBuilder::Lantern(std::string name, Transform* parent, glm::vec3 position,
                                  Color color, float intensity, float range) {
    SceneObject& lantern = Node(std::move(name), parent, position);
    Transform* at = &lantern.GetTransform();
    Shape("Chain", at, MeshBuilder::Cylinder(0.012f, 0.5f, 6), m.ironDark, {0, 0.36f, 0});
    Shape("Cap", at, MeshBuilder::Cylinder(0.09f, 0.05f, 10), m.rust, {0, 0.12f, 0});
    Shape("Base", at, MeshBuilder::Cylinder(0.08f, 0.04f, 10), m.rust, {0, -0.12f, 0});
    // A copy of the ember material, so that this lantern's tint does not recolour the other things
    // that glow with it. Green and blue are lowered a little to make the glass warmer than its
    // light.
    auto glow = std::make_shared<Material>(*m.ember);
    glow->SetColor("_Color", Color{color.r, color.g * 0.95f, color.b * 0.8f, 1});
    Shape("Glass", at, MeshBuilder::Cylinder(0.055f, 0.2f, 10), glow, {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        // The bars stand a quarter turn apart on a circle of radius 0.075, just outside the glass
        // at 0.055, and are long enough to reach into the cap and the base.
        const float a = i * kPi * 0.5f + 0.4f;
        Shape("Bar", at, MeshBuilder::Box({0.012f, 0.24f, 0.012f}), m.ironDark,
              {std::cos(a) * 0.075f, 0, std::sin(a) * 0.075f});
    }
    AddLight(lantern, color, intensity, range);
    return lantern;
}

// Builds the torch and hands back pointers to the parts that are driven later. The index sets the
// torches apart in their seeds, flicker and sound.
WallTorchParts MineBuilder::WallTorch(std::string name, Transform* parent, glm::vec3 at, int index,
                                      bool crackles) {
    const NightAssets& assets = NightAssets::Get(t);
    SceneObject& object = Node(std::move(name), parent, at);
    Transform* tr = &object.GetTransform();
    Shape("Bracket", tr, MeshBuilder::Box({0.16f, 0.05f, 0.08f}), m.ironDark, {0.08f, -0.2f, 0});
    Shape("Ring", tr, MeshBuilder::Cylinder(0.05f, 0.05f, 10), m.rust, {0.0f, -0.15f, 0});
    // Leaning 12 degrees, the stick has its top near x -0.08, y 0.25. The rag, flame, smoke and
    // sparks are placed by hand around that point, so a change of the lean or length means moving
    // them too.
    Shape("Stick", tr, MeshBuilder::Cylinder(0.032f, 0.55f, 8), m.timber, {-0.02f, -0.02f, 0},
          {0, 0, 12});
    Shape("Rag", tr, MeshBuilder::Cylinder(0.05f, 0.12f, 8), m.timberRotten, {-0.07f, 0.24f, 0},
          {0, 0, 12});

    SceneObject& flame = Node("Flame", tr, {-0.08f, 0.33f, 0});
    SceneObject& core = Shape("FlameCore", &flame.GetTransform(), MeshBuilder::Sphere(0.06f, 8, 12),
                              m.flame, {0, 0.05f, 0}, {}, {0.9f, 1.9f, 0.9f});
    ParticleSystem& fire = flame.AddComponent<ParticleSystem>();
    // Fixed seeds offset by the index: each torch burns in its own pattern, and the same one on
    // every run.
    fire.seed = 0xF1A3 + static_cast<uint64_t>(index);
    fire.startLifetime = t.flameLifetime;
    fire.startSpeed = t.flameSpeed;
    fire.startSize = t.flameSize;
    fire.startColor = t.flameStart;
    fire.endColor = t.flameEnd;
    fire.emissionRate = t.flameRate;
    fire.coneAngle = 12.0f;
    fire.shapeRadius = 0.04f;
    fire.gravityModifier = -0.25f;
    fire.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
    fire.maxParticles = 80;

    SceneObject& smokeObject = Node("Smoke", tr, {-0.08f, 0.38f, 0});
    ParticleSystem& smoke = smokeObject.AddComponent<ParticleSystem>();
    smoke.seed = 0x5E0C + static_cast<uint64_t>(index);
    // The smoke neither starts by itself nor loops: it has to be played, and each play emits for
    // 2.5 seconds.
    smoke.playOnAwake = false;
    smoke.loop = false;
    smoke.duration = 2.5f;
    smoke.startLifetime = t.smokeLifetime;
    smoke.startSpeed = 0.35f;
    smoke.startSize = 0.22f;
    smoke.startColor = t.smokeColor;
    // The same colour with no alpha, so the smoke thins out without changing its hue.
    smoke.endColor = {t.smokeColor.r, t.smokeColor.g, t.smokeColor.b, 0};
    smoke.emissionRate = t.smokeRate;
    // Smoke swells where the flame shrinks: a puff of 0.22 begins about 0.13 wide and ends about
    // 0.53.
    smoke.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 2.4f);
    smoke.gravityModifier = -0.05f;
    smoke.maxParticles = 60;

    SceneObject& igniteObject = Node("Ignite", tr, {-0.08f, 0.33f, 0});
    ParticleSystem& ignite = igniteObject.AddComponent<ParticleSystem>();
    ignite.seed = 0x1611 + static_cast<uint64_t>(index);
    ignite.playOnAwake = false;
    ignite.loop = false;
    ignite.duration = 0.6f;
    // With no steady rate, the sparks all come from the one burst at time zero of each play.
    ignite.emissionRate = 0;
    ignite.bursts = {{0.0f, t.igniteBurst}};
    ignite.startLifetime = 0.5f;
    ignite.startSpeed = 1.6f;
    ignite.startSize = 0.05f;
    ignite.coneAngle = 50.0f;
    ignite.startColor = {1.0f, 0.85f, 0.45f, 1};
    ignite.endColor = {1.0f, 0.3f, 0.05f, 0};
    ignite.gravityModifier = 0.6f;

    SceneObject& lightObject = Node("TorchLight", tr, {-0.25f, 0.4f, 0.1f});
    AddLight(lightObject, t.torchColor, t.torchIntensity, t.torchRange);
    LightFlicker& flicker = lightObject.AddComponent<LightFlicker>();
    // The flicker holds the same intensity that the light was just given; change the two together.
    flicker.originalIntensity = t.torchIntensity;
    flicker.amplitude = t.flickerAmplitude;
    // Speed and phase grow with the index so that the torches do not pulse together: torch 0 keeps
    // the tuned frequency, torch 3 runs at 1.39 times it.
    flicker.frequency = t.flickerFrequency * (1.0f + 0.13f * index);
    flicker.phase = 0.37f * index;
    flicker.baseValue = t.flickerBaseValue;

    // A torch that does not crackle has a null audio pointer, which users of the parts must allow
    // for.
    if (!crackles) return {&object, &core, &fire, &smoke, &ignite, &flicker, nullptr};
    AudioSource& audio = object.AddComponent<AudioSource>();
    // The index wraps round the list: with three loops, torch 3 plays the first again. The list
    // must not be empty, since its size is the divisor.
    audio.clip = assets.fireLoops[static_cast<size_t>(index) % assets.fireLoops.size()];
    audio.loop = true;
    audio.volume = t.fireVolume;
    audio.spatialBlend = 1.0f;
    audio.rolloffMode = AudioRolloffMode::Linear;
    audio.minDistance = 1.0f;
    audio.maxDistance = t.fireMaxDistance;
    return {&object, &core, &fire, &smoke, &ignite, &flicker, &audio};
}

// An invisible box: it has a collider on the tappable layer and no renderer. The size is the full
// width, height and depth.
SceneObject& MineBuilder::Tappable(std::string name, Transform* parent, glm::vec3 position,
                                   glm::vec3 size) {
    SceneObject& object = Node(std::move(name), parent, position);
    object.layer = SceneObject::kTappableLayer;
    object.AddComponent<BoxCollider>().size = size;
    return object;
}

// The hands hang from the camera and move with it, so shapesStatic should be off while they are
// built. One loop makes both, with side mirroring the offsets and turns.
SceneObject& MineBuilder::Hands(std::string name, Transform* camera) {
    SceneObject& hands = Node(std::move(name), camera, {0, -0.02f, 0});
    for (int side = -1; side <= 1; side += 2) {
        SceneObject& hand =
            Node(side < 0 ? "LeftHand" : "RightHand", &hands.GetTransform(),
                 {side * 0.2f, -0.2f, 0.42f}, {-55.0f, -side * 18.0f, side * 12.0f});
        Transform* h = &hand.GetTransform();
        Shape("Forearm", h, MeshBuilder::Cylinder(0.052f, 0.34f, 12), m.sleeve, {0, -0.2f, 0});
        Shape("Palm", h, MeshBuilder::Box({0.095f, 0.1f, 0.035f}), m.skin, {0, 0.02f, 0});
        for (int f = 0; f < 4; ++f) {
            // Centres the four fingers on the palm, at -0.0345, -0.0115, 0.0115 and 0.0345, which
            // leaves a gap of 0.004 between them. The outer two are shorter, and all start from
            // the palm's upper edge at 0.07.
            const float x = (f - 1.5f) * 0.023f;
            const float len = f == 0 || f == 3 ? 0.062f : 0.074f;
            Shape("Finger", h, MeshBuilder::Box({0.019f, len, 0.02f}), m.skin,
                  {x, 0.07f + len * 0.5f, 0.006f}, {-12.0f - f * 3.0f, 0, 0});
        }
        // The minus sign puts the thumb on the inner side, towards the other hand.
        Shape("Thumb", h, MeshBuilder::Box({0.02f, 0.06f, 0.022f}), m.skin,
              {-side * 0.058f, 0.03f, 0.01f}, {0, 0, -side * 42.0f});
    }
    return hands;
}

Light& AddLight(SceneObject& object, Color color, float intensity, float range) {
    Light& light = object.AddComponent<Light>();
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    return light;
}

// Unlit and free of fog, the material shows its own colour in the dark and at a distance. A caller
// that wants fog turns it back on afterwards.
std::shared_ptr<Material> Glowing(std::string name, Color color, RenderQueue queue) {
    auto material = std::make_shared<Material>(std::move(name), queue);
    material->lit = false;
    material->fogged = false;
    material->SetColor("_Color", color);
    return material;
}

MineMaterials MakeMineMaterials(const NightSceneTuning& t) {
    MineMaterials m;
    // Each texture serves two materials, tinted apart (dry and wet rock, sound and rotten timber).
    const NightAssets& assets = NightAssets::Get(t);
    m.rock = Textured("Rock", assets.rock, {0.78f, 0.74f, 0.7f, 1});
    m.rockWet = Textured("Wet rock", assets.rock, {0.55f, 0.58f, 0.64f, 1});
    m.mud = Textured("Mud", assets.mud);
    m.timber = Textured("Timber", assets.wood, {0.85f, 0.75f, 0.62f, 1});
    m.timberRotten = Textured("Rotten timber", assets.wood, {0.5f, 0.47f, 0.38f, 1});
    m.rust = Textured("Rust", assets.rust);
    m.ironDark = Textured("Iron", assets.rust, {0.42f, 0.4f, 0.38f, 1});
    m.flame = Glowing("Flame", {1.0f, 0.72f, 0.3f, 1});
    m.ember = Glowing("Ember", {1.0f, 0.55f, 0.2f, 1});
    m.glass = Glowing("Gauge glass", {0.65f, 0.6f, 0.45f, 1});
    // The gauge glass stays unlit but fades into the fog with its surroundings, unlike the flame
    // and ember.
    m.glass->fogged = true;
    m.skin = std::make_shared<Material>("Skin");
    m.skin->SetColor("_Color", {0.62f, 0.45f, 0.36f, 1});
    m.skin->fogged = false;
    m.sleeve = Textured("Sleeve", assets.cloth);
    m.sleeve->fogged = false;
    // The oxygen gauge's colour lives in its texture at half strength: the gauge effect tints
    // the shared material with twice a colour (white at rest, red pulses when the air is thin)
    // and an alpha of 0, so the material is opaque and ignores the tint's alpha.
    Image half(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Each channel is halved into a byte: 0.8 is stored as 102, which reads back as 0.4,
            // and the tint of 2 below restores 0.8. The four pixels are alike, so texture
            // coordinates do not matter.
            uint8_t* p = half.Pixel(x, y);
            p[0] = static_cast<uint8_t>(t.oxygenColor.r * 127.5f);
            p[1] = static_cast<uint8_t>(t.oxygenColor.g * 127.5f);
            p[2] = static_cast<uint8_t>(t.oxygenColor.b * 127.5f);
            p[3] = 255;
        }
    }
    m.oxygen = Glowing("Oxygen gauge", {2, 2, 2, 1});
    m.oxygen->SetTexture("_MainTex", std::make_shared<Texture>(std::move(half)));
    return m;
}

// The returned function keeps its own copies of the tuning and the material set, so it can run
// after the caller's are gone. Kind 0 gives the rails; any other value gives the collapse.
Template Scenery(MineMaterials m, NightSceneTuning t, int kind) {
    return [m, t, kind](Engine& engine) -> SceneObject& {
        MineBuilder b(engine, t);
        b.m = m;
        // Replaces the layout seed before the first draw, so a scenery looks the same each time it
        // is built, however many draws the rooms have made.
        b.random.InitState(0x5CE0 + static_cast<uint64_t>(kind));
        SceneObject& root = b.Node(kind == 0 ? "SceneryRails" : "SceneryCollapse", nullptr);
        Transform* s = &root.GetTransform();
        if (kind == 0) {
            // Rails from the dig tunnel into the hub, an ore cart left on them, a heap of ore.
            for (float x : {-0.45f, 0.45f}) {
                b.Shape("Rail", s, MeshBuilder::Box({0.06f, 0.06f, 12.0f}), m.ironDark,
                        {x, 0.08f, t.hubFront - 6.0f});
            }
            // Seventeen sleepers, from 11.5 behind the hub's front to 0.3 behind it, under rails
            // that span 12.
            for (float z = t.hubFront - 11.5f; z < t.hubFront; z += 0.7f) {
                b.Shape("Sleeper", s, MeshBuilder::Box({1.3f, 0.06f, 0.18f}), m.timberRotten,
                        {0, 0.03f, z}, {0, b.random.Range(-4.0f, 4.0f), 0});
            }
            // Raised by 0.1 because the wheels' lowest point is at the cart's own zero, which sets
            // them on the rails, whose tops are at 0.11.
            SceneObject& cart = b.Node("OreCart", s, {0, 0.1f, t.hubBack + 4.2f}, {0, 8, 0});
            b.Shape("Tub", &cart.GetTransform(), MeshBuilder::Box({1.1f, 0.65f, 1.5f}), m.rust,
                    {0, 0.6f, 0});
            for (float x : {-0.5f, 0.5f}) {
                for (float z : {-0.5f, 0.5f}) {
                    // A cylinder stands upright by default; the quarter turn lays its axis across
                    // the cart.
                    b.Shape("Wheel", &cart.GetTransform(), MeshBuilder::Cylinder(0.17f, 0.06f, 12),
                            m.ironDark, {x, 0.17f, z}, {0, 0, 90});
                }
            }
            for (int i = 0; i < 7; ++i) {
                // The tub's rim is at 0.925, so lumps centred at 0.95 show above it. As children
                // of the cart they share its turn.
                b.Rock("Ore", &cart.GetTransform(), glm::vec3(b.random.Range(0.2f, 0.35f)),
                       {b.random.Range(-0.35f, 0.35f), 0.95f, b.random.Range(-0.5f, 0.5f)}, 0.3f);
            }
        } else {
            // The roof came down here once: a broken prop across the floor and a slope of rubble.
            // Lying across the floor by the tunnel mouths, well clear of the hub's view.
            b.Shape("FallenBeam", s, MeshBuilder::Box({0.28f, 0.28f, 4.2f}), m.timberRotten,
                    {-3.2f, 0.2f, t.hubBack + 2.4f}, {4, 80, 0});
            b.Shape("SnappedPost", s, MeshBuilder::Box({0.26f, 1.4f, 0.26f}), m.timberRotten,
                    {-3.6f, 0.7f, t.hubBack + 2.6f}, {0, 0, 14});
            // The heap keeps to the right side, from x 2 to 0.8 short of the wall line, so the
            // hub's half width must be more than 2.8. Each block sinks a tenth of its size into
            // the floor.
            for (int i = 0; i < 14; ++i) {
                const float sz = b.random.Range(0.3f, 0.9f);
                b.Rock("Fall", s, {sz * 1.3f, sz * 0.8f, sz},
                       {b.random.Range(2.0f, t.hubHalfWidth - 0.8f), sz * 0.3f,
                        b.random.Range(t.hubBack + 1.0f, t.hubBack + 6.0f)},
                       0.35f, {0, b.random.Range(0.0f, 360.0f), b.random.Range(-20.0f, 20.0f)});
            }
            for (int i = 0; i < 2; ++i) {
                // The second barrel is shifted 0.7 along x, more than the 0.6 diameter, so the two
                // do not overlap.
                b.Shape("Barrel", s, MeshBuilder::Cylinder(0.3f, 0.8f, 14), m.timber,
                        {-t.hubHalfWidth + 1.2f + 0.7f * i, 0.4f, t.hubFront - 2.5f - 0.3f * i});
            }
        }
        return root;
    };
}

}  // namespace gk::content
