// The end of the night in the mine: the dig tunnel as the blast leaves it, with the way out into
// the grey of the morning; the loose rock in its roof that comes down as the player walks out;
// and the pieces of a cave-in: the rubble the player falls on and the rocks of the roof.
//
// The blown-open tunnel waits far below the mine, laid out as the intact one is from the world's
// origin, until the blast moves it there and sends the intact one away.

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/content/CaveInSounds.h"
#include "game/content/NightSceneBuild.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/threats/LightFlicker.h"

namespace gk::content {
namespace {

constexpr float kPi = 3.14159265f;

// What the tunnel's mouth looks out on: the grey sky of first light, paler low down; a line of far
// hills half lost in mist; the dark slope the tunnel comes out of. Painted for a plane whose
// bottom is kSkyBelow under the eye's height and whose top is kSkyAbove over it.
constexpr float kSkyBelow = 9.6f, kSkyAbove = 14.4f;

std::shared_ptr<Material> DawnSky(const NightSceneTuning& t) {
    constexpr int kWidth = 256, kHeight = 160;
    Image sky(kWidth, kHeight);
    const float horizon = kSkyBelow / (kSkyBelow + kSkyAbove);  // the eye's height, from the bottom
    const float pixel = 1.0f / kHeight;
    auto cover = [pixel](float edge, float v) {  // 1 below the edge, 0 above, smooth over a pixel
        return std::clamp((edge - v) / (1.5f * pixel) + 0.5f, 0.0f, 1.0f);
    };
    for (int y = 0; y < kHeight; ++y) {
        const float v = 1.0f - static_cast<float>(y) / (kHeight - 1);  // 0 at the bottom
        for (int x = 0; x < kWidth; ++x) {
            const float u = static_cast<float>(x) / (kWidth - 1);
            const float up = std::clamp((v - horizon) / (1.0f - horizon), 0.0f, 1.0f);
            Color c = Lerp(t.dawnSkyLow, t.dawnSkyHigh, std::pow(up, 0.6f));
            const float far = horizon + 0.035f + 0.05f * FractalNoise2({u * 3.0f, 0.3f}, 7, 4);
            c = Lerp(c, Color{0.5f, 0.52f, 0.58f, 1}, 0.75f * cover(far, v));
            const float mist = std::exp(-std::abs(v - horizon) * 30.0f);
            c = Lerp(c, Color{0.78f, 0.77f, 0.78f, 1}, 0.5f * mist);
            const float slope = horizon - 0.06f - 0.1f * std::abs(u - 0.5f) +
                                0.04f * FractalNoise2({u * 6.0f, 0.7f}, 11, 4);
            const float grain = FractalNoise2({u * 40.0f, v * 40.0f}, 13, 3);
            const Color ground{0.16f + 0.06f * grain, 0.16f + 0.05f * grain, 0.17f + 0.05f * grain,
                               1};
            c = Lerp(c, ground, cover(slope, v));
            uint8_t* p = sky.Pixel(x, y);
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    auto texture = std::make_shared<Texture>(std::move(sky));
    texture->wrapMode = WrapMode::Clamp;
    auto material = Glowing("Dawn sky", Color::white);
    material->SetTexture("_MainTex", texture);
    return material;
}

// A kinematic rock waiting to fall: a box for its shape, a body switched to dynamic when it goes.
Rigidbody& LooseRock(NightBuilder& b, std::string name, Transform* parent, glm::vec3 size,
                     glm::vec3 at) {
    SceneObject& rock = b.Rock(std::move(name), parent, size, at, 0.35f,
                               {b.random.Range(0.0f, 360.0f), b.random.Range(0.0f, 360.0f), 0});
    rock.AddComponent<BoxCollider>().size = size * 0.9f;
    Rigidbody& body = rock.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.mass = 30.0f * size.x * size.y * size.z + 2.0f;
    body.angularDrag = 0.3f;
    return body;
}

void BuildBlownOpenTunnel(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    Game& g = b.game;
    const float centreY = t.digRadius * 0.85f;
    const float faceZ = t.digFaceDistance + 0.6f;
    SceneObject& open = b.Node("DigTunnelExploded", nullptr, t.explodedTunnelAway);
    g.tunnelExplodedTransform = &open.GetTransform();
    // The dig room's frame within it, as the intact tunnel's.
    Transform* o = &b.Node("Laid", &open.GetTransform(), {0, 0, t.hubFront}).GetTransform();

    std::shared_ptr<Mesh> bore =
        MeshBuilder::Tube(t.digRadius, t.digRadius + 0.4f, t.digLength, 20, 14);
    b.Shape("Bore", o, bore, b.m.rockWet, {0, centreY, 0})
        .AddComponent<MeshCollider>()
        .SetTriangles(bore->vertices, bore->triangles);
    SceneObject& floor =
        b.Shape("Floor", o, MeshBuilder::Plane({t.digRadius * 1.9f, t.digLength}, 8), b.m.mud,
                {0, 0.03f, t.digLength * 0.5f});
    BoxCollider& ground = floor.AddComponent<BoxCollider>();
    ground.size = {t.digRadius * 2.0f, 0.2f, t.digLength};
    ground.center = {0, -0.1f, 0};
    for (float z = 0.6f; z < t.digFaceDistance; z += t.timberSpacing) {
        b.TimberFrame(o, {0, 0, z}, t.digRadius * 0.8f, t.digRadius * 1.7f,
                      b.random.Range(-3.0f, 3.0f));
    }
    // The lantern still hangs where it hung, knocked askew by the blast.
    SceneObject& lantern =
        b.Lantern("DigLantern", o, {-1.0f, 2.05f, t.digFaceDistance - 0.3f}, t.digLanternColor,
                  t.digLanternIntensity * 0.8f, t.digLanternRange);
    lantern.GetTransform().SetLocalEulerAngles({14, 0, -22});

    // Where the face stood: its torn edge round the bore, a slope of rubble, a snapped prop.
    for (int i = 0; i < 11; ++i) {
        const float a = kPi * (-0.15f + 1.3f * i / 10.0f);
        const float s = b.random.Range(0.45f, 0.85f);
        b.Rock("TornEdge", o, {s * 1.2f, s, s * 0.9f},
               {std::cos(a) * t.digRadius * 0.92f, centreY + std::sin(a) * t.digRadius * 0.92f,
                faceZ + b.random.Range(-0.2f, 0.5f)},
               0.45f, {b.random.Range(0.0f, 360.0f), b.random.Range(0.0f, 360.0f), 0});
    }
    b.Rubble(o, {0, 0, faceZ - 0.8f}, {0, 0, faceZ + 4.5f}, t.digRadius * 0.75f, 26);
    b.Shape("SnappedPost", o, MeshBuilder::Box({0.22f, 1.1f, 0.22f}), b.m.timberRotten,
            {0.95f, 0.45f, faceZ + 1.2f}, {0, 20, 32});
    b.Shape("FallenCap", o, MeshBuilder::Box({0.22f, 0.2f, 2.4f}), b.m.timberRotten,
            {-0.55f, 0.22f, faceZ + 1.9f}, {6, 28, 8});
    // The old drift beyond, its frames rotten and leaning, scree along its sides.
    for (float z = faceZ + 4.0f; z < t.digLength - 3.0f; z += t.timberSpacing * 1.4f) {
        b.TimberFrame(o, {0, 0, z}, t.digRadius * 0.8f, t.digRadius * 1.7f,
                      b.random.Range(-7.0f, 7.0f));
    }
    b.Rubble(o, {0, 0, faceZ + 4.5f}, {0, 0, t.digLength - 1.0f}, t.digRadius * 0.85f, 22);

    // The mouth, its edge broken rock, and the morning outside it: the sky over the hills, and
    // the grey light that comes in along the floor.
    const float mouth = t.digLength;
    for (int i = 0; i < 16; ++i) {
        const float a = kPi * (-0.2f + 1.4f * i / 15.0f);
        const float s = b.random.Range(0.28f, 0.6f);
        const float out = t.digRadius * b.random.Range(1.02f, 1.12f);
        b.Rock("MouthEdge", o, {s * 1.3f, s, s * 0.8f},
               {std::cos(a) * out, centreY + std::sin(a) * out, mouth - b.random.Range(0.1f, 0.6f)},
               0.5f, {b.random.Range(0.0f, 360.0f), b.random.Range(0.0f, 360.0f), 0});
    }
    b.Shape("Sky", o, MeshBuilder::Plane({40.0f, kSkyBelow + kSkyAbove}), DawnSky(t),
            {0, t.eyeHeight + (kSkyAbove - kSkyBelow) * 0.5f, mouth + 9.0f}, {-90, 0, 0});
    SceneObject& escape = b.Node("EscapeTorch", o);
    SceneObject& dawn = b.Node("Dawn", &escape.GetTransform(), {0, 2.3f, mouth - 0.8f});
    AddLight(dawn, t.escapeColor, 2.6f, 18.0f);
    // It reaches in along the drift, fainter the deeper.
    for (int i = 1; i <= 3; ++i) {
        SceneObject& reach = b.Node("DawnReach", &escape.GetTransform(),
                                    {0, 1.9f, mouth - 9.0f * static_cast<float>(i)});
        AddLight(reach, t.escapeColor, 1.3f / static_cast<float>(i), 11.0f);
    }
    // The blast set the broken prop smouldering: a low fire that lights the way past the rubble.
    SceneObject& embers = b.Node("Embers", &escape.GetTransform(), {-0.5f, 0.35f, faceZ + 1.9f});
    AddLight(embers, {1.0f, 0.48f, 0.18f, 1.0f}, 1.7f, 5.5f);
    LightFlicker& flicker = embers.AddComponent<LightFlicker>();
    flicker.myLight = embers.GetComponent<Light>();
    flicker.amplitude = 0.35f;
    flicker.frequency = 2.3f;
    flicker.baseValue = 1.3f;
    ParticleSystem& fire = embers.AddComponent<ParticleSystem>();
    fire.seed = 0xE5C4;
    fire.startLifetime = 0.7f;
    fire.startSpeed = 0.35f;
    fire.startSize = 0.12f;
    fire.startColor = t.flameStart;
    fire.endColor = t.flameEnd;
    fire.emissionRate = 22.0f;
    fire.coneAngle = 18.0f;
    fire.gravityModifier = -0.15f;
    fire.maxParticles = 40;
    // Dust hanging where the rock gave, settling slowly.
    SceneObject& haze = b.Node("BlastDust", o, {0, 1.2f, faceZ + 1.5f});
    ParticleSystem& dust = haze.AddComponent<ParticleSystem>();
    dust.seed = 0xD0A7;
    dust.emissionRate = 5.0f;
    dust.startLifetime = 7.0f;
    dust.startSpeed = 0.12f;
    dust.startSize = 1.3f;
    dust.coneAngle = 85.0f;
    dust.startColor = {0.3f, 0.28f, 0.26f, 0.1f};
    dust.endColor = {0.3f, 0.28f, 0.26f, 0.0f};
    dust.gravityModifier = 0.005f;
    dust.GetMaterial().additive = false;
    dust.maxParticles = 50;
    escape.SetActive(false);
    g.escapeTorch = &escape;

    // Loose rock hanging in the cracked roof over the way out.
    for (int i = 0; i < t.debrisCount; ++i) {
        const float s = b.random.Range(0.18f, 0.42f);
        const float z = faceZ + 0.5f + (t.digLength - faceZ - 8.0f) * i / t.debrisCount;
        g.debris.emplace_back(
            &LooseRock(b, "DebrisRock", o, {s, s * 0.8f, s * 1.1f},
                       {b.random.Range(-0.8f, 0.8f), centreY + t.digRadius * 0.78f,
                        z + b.random.Range(0.0f, 1.5f)}));
    }
}

void BuildCaveIn(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    Game& g = b.game;
    // The rubble the player falls on: carried under the camera wherever it goes, laid level where
    // it is when the roof comes down. Only the floor itself shows for a kill scare's rock.
    Transform* camera = b.cameraTransitions->mainCamera.Get();
    const float floor = -t.eyeHeight;
    auto ground = [&](std::string name, glm::vec3 size, glm::vec3 at) -> SceneObject& {
        SceneObject& piece = b.Rock(std::move(name), camera, size, at, 0.3f);
        piece.AddComponent<BoxCollider>().size = size * glm::vec3(1.0f, 0.8f, 1.0f);
        piece.SetActive(false);
        return piece;
    };
    g.avalancheGround.emplace_back(
        &ground("AvalancheGrounds", {4.6f, 0.36f, 5.6f}, {0, floor - 0.12f, 1.6f}));
    SceneObject& rubble = ground("AvalancheRubble", {0.8f, 0.42f, 1.3f}, {-0.95f, floor, 1.3f});
    g.avalancheGround.emplace_back(&rubble);
    // With it the dust: grit pouring from the roof over the player, and a cloud rolling out from
    // where the rock lands.
    SceneObject& grit =
        b.Node("CaveInGrit", &rubble.GetTransform(), {0.95f, 3.4f, 0.6f}, {180, 0, 0});
    ParticleSystem& pour = grit.AddComponent<ParticleSystem>();
    pour.seed = 0x6217;
    pour.loop = false;
    pour.duration = 2.5f;
    pour.emissionRate = 90.0f;
    pour.startLifetime = 1.3f;
    pour.startSpeed = 0.6f;
    pour.startSize = 0.05f;
    pour.shapeRadius = 0.9f;
    pour.coneAngle = 10.0f;
    pour.gravityModifier = 1.0f;
    pour.startColor = {0.2f, 0.18f, 0.16f, 1.0f};
    pour.endColor = {0.16f, 0.15f, 0.14f, 0.7f};
    pour.GetMaterial().additive = false;
    pour.maxParticles = 200;
    SceneObject& cloud = b.Node("CaveInDust", &rubble.GetTransform(), {0.95f, 0.4f, 1.4f});
    ParticleSystem& dust = cloud.AddComponent<ParticleSystem>();
    dust.seed = 0xD057;
    dust.loop = false;
    dust.duration = 2.0f;
    dust.emissionRate = 12.0f;
    dust.bursts = {{0.1f, 10}, {0.6f, 8}};
    dust.startLifetime = 4.5f;
    dust.startSpeed = 1.4f;
    dust.startSize = 0.9f;
    dust.shapeRadius = 0.8f;
    dust.coneAngle = 75.0f;
    dust.drag = 1.2f;
    dust.startColor = {0.46f, 0.4f, 0.34f, 0.16f};
    dust.endColor = {0.4f, 0.36f, 0.32f, 0.0f};
    dust.sizeOverLifetime = AnimationCurve::Linear(0.0f, 0.7f, 1.0f, 3.2f);
    dust.GetMaterial().additive = false;
    dust.maxParticles = 120;
    g.avalancheGround.emplace_back(
        &ground("AvalancheRubble", {0.75f, 0.38f, 1.1f}, {1.0f, floor, 1.8f}));
    // In the narrow torch tunnels the roof comes down in front of the player as well: a heap
    // before each tunnel's view.
    SceneObject& up = b.Node("AvalancheGroundUp", nullptr);
    const CameraTransitions& mover = *b.cameraTransitions;
    for (const Handle<Transform>& view :
         {mover.tunnel1, mover.tunnel2, mover.tunnel3, mover.tunnel4}) {
        glm::vec3 ahead = view->Forward();
        ahead.y = 0.0f;
        glm::vec3 at = view->Position() + glm::normalize(ahead) * 2.9f;
        at.y = 0.12f;
        SceneObject& heap = b.Rock("Heap", &up.GetTransform(), {1.5f, 0.6f, 1.1f}, at, 0.45f);
        heap.AddComponent<BoxCollider>().size = {1.5f, 0.5f, 1.1f};
    }
    up.SetActive(false);
    g.avalancheGroundUp = &up;

    // The rocks of the roof, waiting far above the mine until the cave-in drops them.
    SceneObject& avalanche = b.Node("Avalanche", nullptr, {0, 60.0f, 0});
    for (int i = 0; i < t.avalancheBlockCount; ++i) {
        const float s = b.random.Range(0.35f, 0.85f);
        Rigidbody& rock = LooseRock(b, "AvalancheBlock", &avalanche.GetTransform(),
                                    {s * 1.15f, s * 0.8f, s}, {i * 2.0f, 0.0f, 0.0f});
        g.avalancheBlocks.emplace_back(&rock.GetTransform());
    }
    // The roar of it coming down, heard wherever the player is.
    AudioSource& rumble = avalanche.AddComponent<AudioSource>();
    rumble.clip = CaveInAssets::Get().rumble;
    rumble.playOnAwake = false;
    rumble.volume = 0.95f;
    g.avalancheAudio = &rumble;
}

}  // namespace

void BuildEndOfNight(NightBuilder& b) {
    BuildBlownOpenTunnel(b);
    BuildCaveIn(b);
}

}  // namespace gk::content
