// The mine of the night: the hub, the four torch tunnels, the vent room, the dig tunnel, the
// camera with its room views, the player's hands and the tunnel sceneries.

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WindZone.h"
#include "game/content/Materials.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"

namespace gk::content {
namespace {

constexpr float kPi = 3.14159265f;

SceneObject& Tappable(NightBuilder& b, std::string name, Transform* parent, glm::vec3 position,
                      glm::vec3 size) {
    SceneObject& object = b.Node(std::move(name), parent, position);
    object.layer = SceneObject::kTappableLayer;
    object.AddComponent<BoxCollider>().size = size;
    return object;
}

Light& AddLight(SceneObject& object, Color color, float intensity, float range) {
    Light& light = object.AddComponent<Light>();
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    return light;
}

// Scattered stones along a floor strip from a to b.
void Rubble(NightBuilder& b, Transform* parent, glm::vec3 a, glm::vec3 c, float halfWidth,
            int count) {
    for (int i = 0; i < count; ++i) {
        const float u = b.random.Value();
        const float side = b.random.Range(-1.0f, 1.0f);
        glm::vec3 p = glm::mix(a, c, u);
        p.x += side * halfWidth;
        const float s = b.random.Range(0.12f, 0.42f);
        b.Rock("Stone", parent, {s * 1.3f, s * 0.7f, s}, p + glm::vec3(0, s * 0.25f, 0), 0.3f,
               {0, b.random.Range(0.0f, 360.0f), b.random.Range(-15.0f, 15.0f)});
    }
}

// A hanging work lantern: rusted cage, a glass that glows, its light.
SceneObject& Lantern(NightBuilder& b, std::string name, Transform* parent, glm::vec3 position,
                     Color color, float intensity, float range) {
    SceneObject& lantern = b.Node(std::move(name), parent, position);
    Transform* at = &lantern.GetTransform();
    b.Shape("Chain", at, MeshBuilder::Cylinder(0.012f, 0.5f, 6), b.m.ironDark, {0, 0.36f, 0});
    b.Shape("Cap", at, MeshBuilder::Cylinder(0.09f, 0.05f, 10), b.m.rust, {0, 0.12f, 0});
    b.Shape("Base", at, MeshBuilder::Cylinder(0.08f, 0.04f, 10), b.m.rust, {0, -0.12f, 0});
    auto glow = std::make_shared<Material>(*b.m.ember);
    glow->SetColor("_Color", Color{color.r, color.g * 0.95f, color.b * 0.8f, 1});
    b.Shape("Glass", at, MeshBuilder::Cylinder(0.055f, 0.2f, 10), glow, {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        const float a = i * kPi * 0.5f + 0.4f;
        b.Shape("Bar", at, MeshBuilder::Box({0.012f, 0.24f, 0.012f}), b.m.ironDark,
                {std::cos(a) * 0.075f, 0, std::sin(a) * 0.075f});
    }
    AddLight(lantern, color, intensity, range);
    return lantern;
}

// Two hands, fingers curled, in front of the eyes.
SceneObject& Hands(NightBuilder& b, std::string name, Transform* camera) {
    SceneObject& hands = b.Node(std::move(name), camera, {0, -0.02f, 0});
    for (int side = -1; side <= 1; side += 2) {
        SceneObject& hand =
            b.Node(side < 0 ? "LeftHand" : "RightHand", &hands.GetTransform(),
                   {side * 0.2f, -0.2f, 0.42f}, {-55.0f, -side * 18.0f, side * 12.0f});
        Transform* h = &hand.GetTransform();
        b.Shape("Forearm", h, MeshBuilder::Cylinder(0.052f, 0.34f, 12), b.m.sleeve, {0, -0.2f, 0});
        b.Shape("Palm", h, MeshBuilder::Box({0.095f, 0.1f, 0.035f}), b.m.skin, {0, 0.02f, 0});
        for (int f = 0; f < 4; ++f) {
            const float x = (f - 1.5f) * 0.023f;
            const float len = f == 0 || f == 3 ? 0.062f : 0.074f;
            b.Shape("Finger", h, MeshBuilder::Box({0.019f, len, 0.02f}), b.m.skin,
                    {x, 0.07f + len * 0.5f, 0.006f}, {-12.0f - f * 3.0f, 0, 0});
        }
        b.Shape("Thumb", h, MeshBuilder::Box({0.02f, 0.06f, 0.022f}), b.m.skin,
                {-side * 0.058f, 0.03f, 0.01f}, {0, 0, -side * 42.0f});
    }
    return hands;
}

void BuildCamera(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& cam = b.Node("Main Camera", nullptr, t.hubView);
    cam.tag = "MainCamera";
    cam.GetTransform().LookAt(t.hubLookAt);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = t.cameraFieldOfView;
    camera.nearClipPlane = t.cameraNear;
    camera.farClipPlane = t.cameraFar;
    camera.backgroundColor = t.fogColor;
    b.refs.camera = &camera;
    b.refs.mainCamera = &cam.GetTransform();
    // The ears go where the eyes go: a torch is loud in its own tunnel, the fans in the vent room.
    b.refs.listener = &cam.AddComponent<AudioListener>();

    // The oxygen gauge hangs at the top left of the view: a row of segments sharing one
    // material, which the gauge recolours as the air runs out.
    SceneObject& gauge = b.Node("OxygenSegments", &cam.GetTransform(), {-0.78f, 0.43f, 1.0f});
    b.refs.oxygenSegmentsParent = &gauge;
    auto back = std::make_shared<Material>("Gauge back", RenderQueue::Transparent);
    back->lit = false;
    back->fogged = false;
    back->SetColor("_Color", t.hudDim);
    const float step = 0.036f;
    b.Shape("Back", &gauge.GetTransform(),
            MeshBuilder::Box({step * t.oxygenSegments + 0.02f, 0.034f, 0.001f}), back,
            {step * (t.oxygenSegments - 1) * 0.5f, 0, 0.002f});
    for (int i = 0; i < t.oxygenSegments; ++i) {
        SceneObject& segment =
            b.Shape("OxygenSegment" + std::to_string(i), &gauge.GetTransform(),
                    MeshBuilder::Box({step * 0.8f, 0.022f, 0.001f}), b.m.oxygen, {step * i, 0, 0});
        b.refs.oxygenSegments.push_back(&segment);
    }
    b.refs.oxygenSegmentMaterial = b.m.oxygen;

    SceneObject& hands = Hands(b, "Hands", &cam.GetTransform());
    hands.SetActive(false);
    b.refs.hands = &hands;
    // The intro's own objects: the hands in front of the eyes, the sound of coming to, the pose
    // the camera is held in.
    SceneObject& intro = b.Node("Intro", nullptr);
    b.refs.intro = &intro;
    SceneObject& introHands = Hands(b, "IntroHands", &cam.GetTransform());
    b.refs.introHands = &introHands.GetTransform();
    AudioSource& introAudio = intro.AddComponent<AudioSource>();
    introAudio.clip = NightAssets::Get(t).heartbeat;
    introAudio.loop = true;
    introAudio.volume = 0.0f;
    b.refs.introAudio = &introAudio;
    SceneObject& start = b.Node("CameraStartPivot", &intro.GetTransform(), t.introView);
    start.GetTransform().LookAt(t.introLookAt);
    b.refs.cameraStartPivot = &start.GetTransform();
}

void BuildCameraPoints(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& points = b.Node("CameraPoints", nullptr);
    Transform* p = &points.GetTransform();
    SceneObject& hub = b.Node("Tunnels", p, t.hubView);
    hub.GetTransform().LookAt(t.hubLookAt);
    b.refs.viewTunnels = &hub.GetTransform();
    for (int i = 0; i < 4; ++i) {
        // Just inside the mouth, across from the torch, looking at it.
        const Transform& tunnel = b.refs.tunnels[i]->GetTransform();
        const float side = t.torchSide[i];
        SceneObject& view =
            b.Node("Tunnel" + std::to_string(i + 1), p,
                   tunnel.TransformPoint({side * 0.2f, t.eyeHeight, t.tunnelViewBack}));
        view.GetTransform().LookAt(tunnel.TransformPoint({-side * 0.25f, 1.25f, t.torchDepth}));
        b.refs.viewTunnel[i] = &view.GetTransform();
    }
    SceneObject& vent = b.Node("VentMachine", p, t.ventView);
    vent.GetTransform().LookAt(t.ventLookAt);
    b.refs.viewVentMachine = &vent.GetTransform();
    // The dig path: point 0 at the dig tunnel's mouth, facing along it; one point per step.
    SceneObject& dig = b.Node("Dig", p, {0, t.eyeHeight, t.hubFront + 0.6f});
    b.refs.viewDig = &dig.GetTransform();
    for (int i = 0; i < t.digPointCount; ++i) {
        SceneObject& point =
            b.Node(std::to_string(i), &dig.GetTransform(), {0, 0, t.digPointSpacing * i});
        b.refs.digPoints.push_back(&point.GetTransform());
    }
    SceneObject& exploded = b.Node("DigExplodedPoints", p);
    const float start = t.hubFront + 0.6f + t.digFaceDistance + 2.0f;
    for (int i = 0; i < t.digExplodedPointCount; ++i) {
        SceneObject& point =
            b.Node("Exploded" + std::to_string(i), &exploded.GetTransform(),
                   {i % 2 == 0 ? 0.12f : -0.12f, t.eyeHeight, start + 4.0f * (i + 1)});
        b.refs.digExplodedPoints.push_back(&point.GetTransform());
    }
}

void BuildHub(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& hub = b.Node("Hub", nullptr);
    b.refs.hub = &hub;
    Transform* h = &hub.GetTransform();
    const float depth = t.hubFront - t.hubBack;
    const float midZ = (t.hubFront + t.hubBack) * 0.5f;
    const float w = t.hubHalfWidth;
    b.Shape("Floor", h, MeshBuilder::Plane({w * 2.0f, depth}, 12), b.m.mud, {0, 0, midZ});
    b.Rock("Ceiling", h, {w * 2.0f + 1.0f, 1.4f, depth + 1.0f}, {0, t.hubHeight + 0.6f, midZ},
           0.35f);
    b.Rock("WallLeft", h, {1.6f, t.hubHeight + 1.0f, depth + 1.0f},
           {-w - 0.6f, t.hubHeight * 0.5f, midZ}, 0.4f);
    b.Rock("WallRight", h, {1.6f, t.hubHeight + 1.0f, depth + 1.0f},
           {w + 0.6f, t.hubHeight * 0.5f, midZ}, 0.4f);
    // The back wall, broken by the four tunnel mouths; a mouth at a slant is cut wider so that
    // the wall's thickness does not narrow the view down its tunnel.
    float left = -w - 0.5f;
    for (int i = 0; i <= 4; ++i) {
        float half = 0.0f;
        if (i < 4) {
            const float slant = std::abs(t.tunnelX[i] - t.hubView.x) / (t.hubView.z - t.hubBack);
            half = t.mouthWidth * 0.5f + 0.7f * slant;
        }
        const float right = i < 4 ? t.tunnelX[i] - half : w + 0.5f;
        if (right > left) {
            b.Rock("BackWall", h, {right - left + 0.3f, t.hubHeight + 0.6f, 1.4f},
                   {(left + right) * 0.5f, t.hubHeight * 0.5f, t.hubBack - 0.55f}, 0.3f);
        }
        if (i < 4) left = t.tunnelX[i] + half;
    }
    b.Rock("BackLintel", h, {w * 2.0f + 1.0f, t.hubHeight - t.mouthHeight + 0.4f, 1.4f},
           {0, (t.hubHeight + t.mouthHeight) * 0.5f + 0.2f, t.hubBack - 0.55f}, 0.25f);
    // The front wall around the dig tunnel.
    const float digHalf = t.digRadius * 0.95f;
    b.Rock("FrontWallLeft", h, {w - digHalf + 0.6f, t.hubHeight + 0.6f, 1.4f},
           {-(w + digHalf) * 0.5f, t.hubHeight * 0.5f, t.hubFront + 0.6f}, 0.3f);
    b.Rock("FrontWallRight", h, {w - digHalf + 0.6f, t.hubHeight + 0.6f, 1.4f},
           {(w + digHalf) * 0.5f, t.hubHeight * 0.5f, t.hubFront + 0.6f}, 0.3f);
    b.Rock("FrontLintel", h, {digHalf * 2.0f + 0.4f, t.hubHeight - 2.6f + 0.3f, 1.4f},
           {0, (t.hubHeight + 2.6f) * 0.5f + 0.15f, t.hubFront + 0.6f}, 0.25f);
    // Timber props under the roof and framing every mouth.
    for (float z = t.hubBack + 2.2f; z < t.hubFront - 1.0f; z += 3.4f) {
        for (float x : {-w + 0.5f, w - 0.5f}) {
            b.Shape("Post", h, MeshBuilder::Box({0.26f, t.hubHeight, 0.26f}), b.m.timber,
                    {x, t.hubHeight * 0.5f, z},
                    {0, b.random.Range(-6.0f, 6.0f), b.random.Range(-2.0f, 2.0f)});
        }
        b.Shape("Beam", h, MeshBuilder::Box({w * 2.0f, 0.28f, 0.3f}), b.m.timberRotten,
                {0, t.hubHeight - 0.15f, z}, {0, 0, b.random.Range(-1.5f, 1.5f)});
    }
    for (int i = 0; i < 4; ++i) {
        const float yaw =
            glm::degrees(std::atan2(t.tunnelX[i] - t.hubView.x, t.hubBack - t.hubView.z));
        b.TimberFrame(h, {t.tunnelX[i], 0, t.hubBack + 0.1f}, t.mouthWidth * 0.5f, t.mouthHeight,
                      yaw);
    }
    b.TimberFrame(h, {0, 0, t.hubFront - 0.05f}, digHalf, 2.6f, 0);
    Rubble(b, h, {-w + 1.0f, 0, t.hubBack + 1.0f}, {-w + 1.0f, 0, t.hubFront - 1.0f}, 0.6f, 9);
    Rubble(b, h, {w - 1.0f, 0, t.hubBack + 1.0f}, {w - 1.0f, 0, t.hubFront - 1.0f}, 0.6f, 9);
    Rubble(b, h, {-w + 1.0f, 0, t.hubBack + 0.8f}, {w - 1.0f, 0, t.hubBack + 0.8f}, 0.3f, 10);
    // A rusted pipe along the left wall and a barrel of pitch for the torches.
    b.Shape("Pipe", h, MeshBuilder::Cylinder(0.09f, depth - 1.0f, 10), b.m.rust,
            {-w + 0.25f, 2.9f, midZ}, {90, 0, 0});
    b.Shape("PitchBarrel", h, MeshBuilder::Cylinder(0.34f, 0.9f, 14), b.m.timberRotten,
            {w - 1.4f, 0.45f, t.hubFront - 1.6f});
    for (float y : {0.15f, 0.75f}) {
        b.Shape("Hoop", h, MeshBuilder::Cylinder(0.35f, 0.05f, 14), b.m.rust,
                {w - 1.4f, y, t.hubFront - 1.6f});
    }

    Lantern(b, "HubLantern", h, t.hubLanternAt, t.hubLanternColor, t.hubLanternIntensity,
            t.hubLanternRange);

    // The tunnel mouths are tapped to enter.
    SceneObject& colliders = b.Node("TunnelButtonColliders", h);
    b.refs.tunnelButtonColliders = &colliders;
    for (int i = 0; i < 4; ++i) {
        Tappable(b, std::to_string(i + 1), &colliders.GetTransform(),
                 {t.tunnelX[i], t.mouthHeight * 0.5f, t.hubBack + 0.2f},
                 {t.mouthWidth, t.mouthHeight, 0.4f});
    }
}

void BuildTorch(NightBuilder& b, int index, Transform* tunnel, glm::vec3 at) {
    const NightSceneTuning& t = b.t;
    NightTorchParts& parts = b.refs.torches[index];
    SceneObject& torch = b.Node("Torch" + std::to_string(index + 1), tunnel, at);
    parts.root = &torch;
    Transform* tr = &torch.GetTransform();
    b.Shape("Bracket", tr, MeshBuilder::Box({0.16f, 0.05f, 0.08f}), b.m.ironDark,
            {0.08f, -0.2f, 0});
    b.Shape("Ring", tr, MeshBuilder::Cylinder(0.05f, 0.05f, 10), b.m.rust, {0.0f, -0.15f, 0});
    b.Shape("Stick", tr, MeshBuilder::Cylinder(0.032f, 0.55f, 8), b.m.timber, {-0.02f, -0.02f, 0},
            {0, 0, 12});
    b.Shape("Rag", tr, MeshBuilder::Cylinder(0.05f, 0.12f, 8), b.m.timberRotten, {-0.07f, 0.24f, 0},
            {0, 0, 12});

    SceneObject& flame = b.Node("Flame", tr, {-0.08f, 0.33f, 0});
    b.Shape("FlameCore", &flame.GetTransform(), MeshBuilder::Sphere(0.06f, 8, 12), b.m.flame,
            {0, 0.05f, 0}, {}, {0.9f, 1.9f, 0.9f});
    ParticleSystem& fire = flame.AddComponent<ParticleSystem>();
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
    parts.flame = &fire;

    SceneObject& smokeObject = b.Node("Smoke", tr, {-0.08f, 0.38f, 0});
    ParticleSystem& smoke = smokeObject.AddComponent<ParticleSystem>();
    smoke.seed = 0x5E0C + static_cast<uint64_t>(index);
    smoke.playOnAwake = false;
    smoke.loop = false;
    smoke.duration = 2.5f;
    smoke.startLifetime = t.smokeLifetime;
    smoke.startSpeed = 0.35f;
    smoke.startSize = 0.22f;
    smoke.startColor = t.smokeColor;
    smoke.endColor = {t.smokeColor.r, t.smokeColor.g, t.smokeColor.b, 0};
    smoke.emissionRate = t.smokeRate;
    smoke.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 2.4f);
    smoke.gravityModifier = -0.05f;
    smoke.maxParticles = 60;
    parts.smoke = &smoke;

    SceneObject& igniteObject = b.Node("Ignite", tr, {-0.08f, 0.33f, 0});
    ParticleSystem& ignite = igniteObject.AddComponent<ParticleSystem>();
    ignite.seed = 0x1611 + static_cast<uint64_t>(index);
    ignite.playOnAwake = false;
    ignite.loop = false;
    ignite.duration = 0.6f;
    ignite.emissionRate = 0;
    ignite.bursts = {{0.0f, t.igniteBurst}};
    ignite.startLifetime = 0.5f;
    ignite.startSpeed = 1.6f;
    ignite.startSize = 0.05f;
    ignite.coneAngle = 50.0f;
    ignite.startColor = {1.0f, 0.85f, 0.45f, 1};
    ignite.endColor = {1.0f, 0.3f, 0.05f, 0};
    ignite.gravityModifier = 0.6f;
    parts.ignite = &ignite;

    SceneObject& lightObject = b.Node("TorchLight", tr, {-0.25f, 0.4f, 0.1f});
    parts.light = &AddLight(lightObject, t.torchColor, t.torchIntensity, t.torchRange);

    AudioSource& audio = torch.AddComponent<AudioSource>();
    audio.loop = true;
    audio.volume = t.fireVolume;
    audio.spatialBlend = 1.0f;
    audio.rolloffMode = AudioRolloffMode::Linear;
    audio.minDistance = 1.0f;
    audio.maxDistance = t.fireMaxDistance;
    parts.fireAudio = &audio;

    SceneObject& pivot = b.Node("UiPivot", tr, {-0.5f, 0.1f, 0.3f});
    parts.uiPivot = &pivot.GetTransform();
}

void BuildTunnels(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    for (int i = 0; i < 4; ++i) {
        const float x = t.tunnelX[i];
        // Each tunnel runs straight away from the hub's view, so the hub sees down all four.
        SceneObject& tunnel =
            b.Node("TunnelRoom" + std::to_string(i + 1), nullptr, {x, 0, t.hubBack - 0.5f});
        tunnel.GetTransform().SetRotation(
            LookRotation({x - t.hubView.x, 0, t.hubBack - t.hubView.z}));
        b.refs.tunnels[i] = &tunnel;
        Transform* tr = &tunnel.GetTransform();
        const float centreY = t.tunnelRadius * 0.86f;
        b.Shape("Bore", tr,
                MeshBuilder::Tube(t.tunnelRadius, t.tunnelRadius + 0.35f, t.tunnelLength, 18, 10),
                b.m.rockWet, {0, centreY, 0}, {0, 0, b.random.Range(0.0f, 360.0f)});
        b.Shape("Floor", tr, MeshBuilder::Plane({t.tunnelRadius * 1.9f, t.tunnelLength}, 6),
                b.m.mud, {0, 0.03f, t.tunnelLength * 0.5f});
        b.Rock("End", tr, {t.tunnelRadius * 2.6f, t.tunnelRadius * 2.4f, 1.2f},
               {0, centreY, t.tunnelLength - 0.3f}, 0.45f);
        for (float z = 1.0f; z < t.tunnelLength - 0.8f; z += t.timberSpacing) {
            b.TimberFrame(tr, {0, 0, z}, t.tunnelRadius * 0.78f, t.tunnelRadius * 1.72f,
                          b.random.Range(-4.0f, 4.0f));
        }
        Rubble(b, tr, {0, 0, 0.5f}, {0, 0, t.tunnelLength - 1.0f}, t.tunnelRadius * 0.6f, 7);
        // The tunnel's own frame is turned round, so the hub's left (-x) is its +x.
        const glm::vec3 torchAt{-t.torchSide[i] * t.torchWallOffset.x, t.torchWallOffset.y,
                                t.torchDepth};
        BuildTorch(b, i, tr, torchAt);
        // The bracket's back against the wall.
        b.refs.torches[i].root->GetTransform().SetLocalRotation(
            Euler(0, t.torchSide[i] < 0 ? 0.0f : 180.0f, 0));
        // Where a gust comes from: the far end, blowing back towards the torch and the hub.
        SceneObject& windPivot =
            b.Node("WindPivot", tr, {0, 1.4f, t.tunnelLength - 1.0f}, {0, 180, 0});
        b.refs.torches[i].windPivot = &windPivot.GetTransform();
        SceneObject& emitterPivot =
            b.Node("EmmiterPivot", tr, {0, 1.2f, t.torchDepth + 1.2f}, {0, 180, 0});
        b.refs.torches[i].emmiterPivot = &emitterPivot.GetTransform();
    }
}

void BuildVentRoom(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& room = b.Node("VentRoom", nullptr, t.ventCentre);
    b.refs.ventRoom = &room;
    Transform* r = &room.GetTransform();
    const float back = -t.ventLength * 0.5f;
    b.Shape("Vault", r, MeshBuilder::Tube(t.ventRadius, t.ventRadius + 0.4f, t.ventLength, 22, 8),
            b.m.rock, {0, t.ventRadius * 0.72f, t.ventLength * 0.5f}, {0, 180, 0});
    b.Shape("Floor", r, MeshBuilder::Plane({t.ventRadius * 2.0f, t.ventLength}, 8), b.m.mud,
            {0, 0.02f, 0});
    b.Rock("BackWall", r, {t.ventRadius * 2.4f, t.ventRadius * 2.2f, 1.0f},
           {0, t.ventRadius * 0.8f, back + 0.1f}, 0.2f);
    for (float z = back + 1.6f; z < t.ventLength * 0.5f - 1.0f; z += 2.8f) {
        b.TimberFrame(r, {0, 0, z}, t.ventRadius * 0.86f, t.ventRadius * 1.5f,
                      b.random.Range(-3.0f, 3.0f));
    }

    // The engine: a rusted block on skids, a cylinder and a flywheel, the exhaust up the wall.
    SceneObject& engine = b.Node("VentEngine", r, t.engineOffset);
    Transform* e = &engine.GetTransform();
    b.Shape("Skids", e, MeshBuilder::Box({2.4f, 0.16f, 1.3f}), b.m.timberRotten, {0, 0.08f, 0});
    b.Shape("Block", e, MeshBuilder::Box({1.6f, 0.9f, 0.95f}), b.m.rust, {0, 0.61f, 0});
    b.Shape("Cylinder", e, MeshBuilder::Cylinder(0.34f, 1.1f, 16), b.m.rust, {-0.2f, 1.3f, 0},
            {0, 0, 90});
    b.Shape("Head", e, MeshBuilder::Box({0.3f, 0.5f, 0.55f}), b.m.ironDark, {0.5f, 1.3f, 0});
    b.Shape("Flywheel", e, MeshBuilder::Cylinder(0.55f, 0.1f, 24), b.m.ironDark,
            {-0.95f, 0.75f, 0.1f}, {0, 0, 90});
    b.Shape("Exhaust", e, MeshBuilder::Cylinder(0.08f, 3.2f, 10), b.m.rust, {0.6f, 2.6f, -0.35f});
    b.Shape("Tank", e, MeshBuilder::Cylinder(0.28f, 0.75f, 14), b.m.rust, {1.0f, 0.45f, 0.35f},
            {90, 0, 0});
    b.Shape("Gauge", e, MeshBuilder::Cylinder(0.1f, 0.03f, 14), b.m.glass, {0.3f, 0.9f, 0.49f},
            {90, 0, 0});
    // The start button on the engine's face: pressed and held to crank.
    SceneObject& button = b.Node("VentStartButton", e, {-0.3f, 0.72f, 0.52f});
    auto paint = std::make_shared<Material>(*b.m.rust);
    paint->SetColor("_Color", Color{0.75f, 0.2f, 0.12f, 1});
    b.Shape("Knob", &button.GetTransform(), MeshBuilder::Cylinder(0.11f, 0.1f, 14), paint,
            {0, 0, 0}, {90, 0, 0});
    b.Shape("Collar", &button.GetTransform(), MeshBuilder::Cylinder(0.15f, 0.04f, 14), b.m.ironDark,
            {0, 0, -0.05f}, {90, 0, 0});
    b.refs.ventStartButton = &button.GetTransform();
    SceneObject& ventColliders = b.Node("VentButtonColliders", r);
    b.refs.ventButtonColliders = &ventColliders;
    Tappable(b, "VentStartCollider", &ventColliders.GetTransform(),
             t.engineOffset + glm::vec3(-0.3f, 0.72f, 0.56f), {0.45f, 0.45f, 0.25f});
    SceneObject& warnLamp = b.Node("EngineLamp", e, {0.5f, 1.65f, 0.2f});
    b.Shape("Bulb", &warnLamp.GetTransform(), MeshBuilder::Sphere(0.05f, 6, 10), b.m.ember, {});
    AddLight(warnLamp, t.engineLampColor, 0.6f, 2.0f);
    SceneObject& engineSound = b.Node("EngineSound", e, {0, 1.0f, 0});
    AudioSource& engineAudio = engineSound.AddComponent<AudioSource>();
    engineAudio.playOnAwake = false;
    engineAudio.spatialBlend = 1.0f;
    engineAudio.maxDistance = 18.0f;
    b.refs.engineAudio = &engineAudio;
    AudioSource& whine = engineSound.AddComponent<AudioSource>();
    whine.loop = true;
    whine.playOnAwake = false;
    whine.spatialBlend = 1.0f;
    whine.maxDistance = 18.0f;
    b.refs.engineWhineAudio = &whine;

    // Two fans in the back wall, drawing air down the shaft.
    SceneObject& fans = b.Node("FanMachine", r);
    b.refs.fanMachine = &fans;
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at = t.fanOffsets[i];
        b.Shape("FanHousing", &fans.GetTransform(),
                MeshBuilder::Tube(t.fanRadius, t.fanRadius + 0.1f, 0.5f, 20, 1), b.m.rust,
                at + glm::vec3(0, 0, -0.3f));
        b.Shape("FanGrille", &fans.GetTransform(),
                MeshBuilder::Box({t.fanRadius * 2.0f, 0.03f, 0.03f}), b.m.ironDark,
                at + glm::vec3(0, 0, 0.22f));
        SceneObject& rotor = b.Node("Fan" + std::to_string(i + 1), &fans.GetTransform(), at);
        b.Shape("Hub", &rotor.GetTransform(), MeshBuilder::Cylinder(0.1f, 0.12f, 12), b.m.ironDark,
                {}, {90, 0, 0});
        for (int blade = 0; blade < 4; ++blade) {
            const float a = blade * 90.0f + 45.0f * i;
            SceneObject& arm = b.Node("Blade", &rotor.GetTransform(), {}, {0, 0, a});
            b.Shape("Vane", &arm.GetTransform(),
                    MeshBuilder::Box({0.2f, t.fanRadius * 0.82f, 0.02f}), b.m.rust,
                    {0, t.fanRadius * 0.46f, 0}, {0, 22, 0});
        }
        (i == 0 ? b.refs.fan1 : b.refs.fan2) = &rotor.GetTransform();
    }
    AudioSource& hum = fans.AddComponent<AudioSource>();
    hum.loop = true;
    hum.playOnAwake = false;
    hum.spatialBlend = 1.0f;
    hum.maxDistance = 20.0f;
    b.refs.fanLoopAudio = &hum;
    AudioSource& click = fans.AddComponent<AudioSource>();
    click.playOnAwake = false;
    click.spatialBlend = 1.0f;
    b.refs.fanClickAudio = &click;
    SceneObject& sparkObject = b.Node("Sparks", e, {0.5f, 1.3f, 0.3f});
    ParticleSystem& sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks.seed = 0x5FA2;
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.4f;
    sparks.emissionRate = 0;
    sparks.bursts = {{0.0f, 60}};
    sparks.startLifetime = 0.45f;
    sparks.startSpeed = 3.0f;
    sparks.startSize = 0.03f;
    sparks.coneAngle = 70.0f;
    sparks.gravityModifier = 1.0f;
    sparks.startColor = {1.0f, 0.9f, 0.55f, 1};
    sparks.endColor = {1.0f, 0.4f, 0.1f, 0};
    b.refs.sparks = &sparks;

    Lantern(b, "VentLamp", r, {0.9f, 2.7f, back + 3.2f}, t.ventLampColor, t.ventLampIntensity,
            t.ventLampRange);
    Rubble(b, r, {-t.ventRadius + 0.6f, 0, back + 1.0f}, {-t.ventRadius + 0.6f, 0, 3.0f}, 0.3f, 6);
}

void BuildDig(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& room = b.Node("DigRoom", nullptr, {0, 0, t.hubFront});
    b.refs.digRoom = &room;
    Transform* r = &room.GetTransform();
    const float centreY = t.digRadius * 0.85f;
    SceneObject& tunnel = b.Node("DigTunnel", r);
    b.refs.tunnelTransform = &tunnel.GetTransform();
    Transform* d = &tunnel.GetTransform();
    b.Shape("Bore", d,
            MeshBuilder::Tube(t.digRadius, t.digRadius + 0.4f, t.digFaceDistance + 1.5f, 20, 4),
            b.m.rockWet, {0, centreY, 0});
    b.Shape("Floor", d, MeshBuilder::Plane({t.digRadius * 1.9f, t.digFaceDistance + 1.5f}, 4),
            b.m.mud, {0, 0.03f, (t.digFaceDistance + 1.5f) * 0.5f});
    // Where the rock face is laid, and the solid rock behind it while the tunnel is shut.
    SceneObject& face = b.Node("DigFace", r, {0, centreY, t.digFaceDistance + 0.6f}, {0, 180, 0});
    b.refs.digFace = &face.GetTransform();
    b.Rock("Rock", d, {t.digRadius * 2.8f, t.digRadius * 2.6f, 1.4f},
           {0, centreY, t.digFaceDistance + 1.6f}, 0.5f);
    for (float z = 0.6f; z < t.digFaceDistance; z += t.timberSpacing) {
        b.TimberFrame(d, {0, 0, z}, t.digRadius * 0.8f, t.digRadius * 1.7f,
                      b.random.Range(-3.0f, 3.0f));
    }
    b.Shape("Pickaxe", d, MeshBuilder::Cylinder(0.03f, 0.9f, 8), b.m.timber,
            {0.9f, 0.45f, t.digFaceDistance - 0.4f}, {0, 0, 25});
    b.Shape("PickHead", d, MeshBuilder::Box({0.5f, 0.05f, 0.05f}), b.m.ironDark,
            {0.72f, 0.86f, t.digFaceDistance - 0.4f}, {0, 0, -8});
    Rubble(b, d, {0, 0, 0.8f}, {0, 0, t.digFaceDistance}, t.digRadius * 0.6f, 10);
    Lantern(b, "DigLantern", d, {-1.0f, 2.05f, t.digFaceDistance - 0.3f}, t.digLanternColor,
            t.digLanternIntensity, t.digLanternRange);

    // The tunnel as the blast leaves it: the bore runs on, the rock face gone, moonlight at the
    // end.
    SceneObject& open = b.Node("DigTunnelExploded", r);
    b.refs.tunnelExplodedTransform = &open.GetTransform();
    b.Shape("Bore", &open.GetTransform(),
            MeshBuilder::Tube(t.digRadius, t.digRadius + 0.4f, t.digLength, 20, 14), b.m.rockWet,
            {0, centreY, 0});
    b.Shape("Floor", &open.GetTransform(), MeshBuilder::Plane({t.digRadius * 1.9f, t.digLength}, 8),
            b.m.mud, {0, 0.03f, t.digLength * 0.5f});
    Rubble(b, &open.GetTransform(), {0, 0, t.digFaceDistance}, {0, 0, t.digFaceDistance + 6.0f},
           t.digRadius * 0.7f, 14);
    open.SetActive(false);
    SceneObject& escape = b.Node("EscapeTorch", r, {0, 2.0f, t.digLength - 4.0f});
    AddLight(escape, t.escapeColor, 1.6f, 14.0f);
    escape.SetActive(false);
    b.refs.escapeTorch = &escape;

    // Loose rock that falls during the escape, and the pieces of a cave-in.
    SceneObject& debris = b.Node("Debris", r);
    for (int i = 0; i < t.debrisCount; ++i) {
        const float s = b.random.Range(0.18f, 0.4f);
        SceneObject& stone = b.Rock("DebrisRock", &debris.GetTransform(), {s, s * 0.8f, s * 1.1f},
                                    {b.random.Range(-0.9f, 0.9f), t.digRadius * 1.6f,
                                     t.digFaceDistance + b.random.Range(1.0f, 6.0f)});
        stone.AddComponent<BoxCollider>().size = {s, s * 0.8f, s * 1.1f};
        Rigidbody& body = stone.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.mass = 20.0f * s;
        b.refs.debris.push_back(&body);
    }
    debris.SetActive(false);
    SceneObject& avalanche = b.Node("Avalanche", nullptr);
    for (int i = 0; i < 3; ++i) {
        SceneObject& ground =
            b.Rock("AvalancheGround", &avalanche.GetTransform(), {3.0f, 0.5f, 2.6f},
                   {0, -0.3f, t.hubFront + 1.0f + 2.6f * i}, 0.2f);
        ground.SetActive(false);
        b.refs.avalancheGround.push_back(&ground);
    }
    SceneObject& up = b.Rock("AvalancheGroundUp", &avalanche.GetTransform(), {3.0f, 0.5f, 3.0f},
                             {0, -0.3f, t.hubBack - 2.0f}, 0.2f);
    up.SetActive(false);
    b.refs.avalancheGroundUp = &up;
    for (int i = 0; i < t.avalancheBlockCount; ++i) {
        const float s = b.random.Range(0.5f, 0.9f);
        SceneObject& block = b.Rock("AvalancheBlock", &avalanche.GetTransform(), {s, s * 0.8f, s},
                                    {b.random.Range(-1.0f, 1.0f), 6.0f + i * 0.8f,
                                     t.hubFront + b.random.Range(0.0f, 2.0f)});
        block.SetActive(false);
        b.refs.avalancheBlocks.push_back(&block.GetTransform());
    }
}

void BuildWind(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& wind = b.Node("Wind", nullptr);
    b.refs.wind = &wind;
    for (int i = 0; i < 4; ++i) {
        SceneObject& zone = b.Node("WindZone" + std::to_string(i + 1), &wind.GetTransform());
        WindZone& windZone = zone.AddComponent<WindZone>();
        windZone.radius = t.windRadius;
        windZone.windMain = 0.0f;
        zone.SetActive(false);
        b.refs.windZones.push_back(&zone);
    }
    SceneObject& emitter =
        b.Node("WindEmmiter", &wind.GetTransform(), {0, 1.3f, t.hubBack - 6.0f}, {90, 0, 0});
    ParticleSystem& dust = emitter.AddComponent<ParticleSystem>();
    dust.seed = 0xD057;
    dust.playOnAwake = false;
    dust.emissionRate = 45.0f;
    dust.startLifetime = 1.4f;
    dust.startSpeed = 3.5f;
    dust.startSize = 0.04f;
    dust.coneAngle = 25.0f;
    dust.shapeRadius = 0.8f;
    dust.startColor = {0.5f, 0.45f, 0.4f, 0.35f};
    dust.endColor = {0.3f, 0.28f, 0.25f, 0};
    SceneObject& streaks = b.Node("WindStreaks", &emitter.GetTransform());
    ParticleSystem& streak = streaks.AddComponent<ParticleSystem>();
    streak.seed = 0xD058;
    streak.playOnAwake = false;
    streak.emissionRate = 12.0f;
    streak.startLifetime = 0.9f;
    streak.startSpeed = 5.0f;
    streak.startSize = 0.12f;
    streak.startColor = {0.2f, 0.22f, 0.26f, 0.25f};
    streak.endColor = {0.2f, 0.22f, 0.26f, 0};
    b.refs.windEmmiter = &dust;
    AudioSource& howl = wind.AddComponent<AudioSource>();
    howl.playOnAwake = false;
    howl.volume = t.windVolume;
    b.refs.windAudio = &howl;
    // The draught that never stops: a quiet bed all round the listener, under every room.
    SceneObject& draught = b.Node("Draught", &wind.GetTransform());
    AudioSource& bed = draught.AddComponent<AudioSource>();
    bed.loop = true;
    bed.volume = t.draughtVolume;
    b.refs.draughtAudio = &bed;
}

std::shared_ptr<Material> Glowing(std::string name, Color color,
                                  RenderQueue queue = RenderQueue::Opaque) {
    auto material = std::make_shared<Material>(std::move(name), queue);
    material->lit = false;
    material->fogged = false;
    material->SetColor("_Color", color);
    return material;
}

// A tunnel scenery: the props that dress the hub differently from night to night.
Template Scenery(MineMaterials m, NightSceneTuning t, int kind) {
    return [m, t, kind](Engine& engine) -> SceneObject& {
        NightSceneRefs scratch;
        NightBuilder b(engine, t, scratch);
        b.m = m;
        b.random.InitState(0x5CE0 + static_cast<uint64_t>(kind));
        SceneObject& root = b.Node(kind == 0 ? "SceneryRails" : "SceneryCollapse", nullptr);
        Transform* s = &root.GetTransform();
        if (kind == 0) {
            // Rails from the dig tunnel into the hub, an ore cart left on them, a heap of ore.
            for (float x : {-0.45f, 0.45f}) {
                b.Shape("Rail", s, MeshBuilder::Box({0.06f, 0.06f, 12.0f}), m.ironDark,
                        {x, 0.08f, t.hubFront - 6.0f});
            }
            for (float z = t.hubFront - 11.5f; z < t.hubFront; z += 0.7f) {
                b.Shape("Sleeper", s, MeshBuilder::Box({1.3f, 0.06f, 0.18f}), m.timberRotten,
                        {0, 0.03f, z}, {0, b.random.Range(-4.0f, 4.0f), 0});
            }
            SceneObject& cart = b.Node("OreCart", s, {0, 0.1f, t.hubBack + 4.2f}, {0, 8, 0});
            b.Shape("Tub", &cart.GetTransform(), MeshBuilder::Box({1.1f, 0.65f, 1.5f}), m.rust,
                    {0, 0.6f, 0});
            for (float x : {-0.5f, 0.5f}) {
                for (float z : {-0.5f, 0.5f}) {
                    b.Shape("Wheel", &cart.GetTransform(), MeshBuilder::Cylinder(0.17f, 0.06f, 12),
                            m.ironDark, {x, 0.17f, z}, {0, 0, 90});
                }
            }
            for (int i = 0; i < 7; ++i) {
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
            for (int i = 0; i < 14; ++i) {
                const float sz = b.random.Range(0.3f, 0.9f);
                b.Rock("Fall", s, {sz * 1.3f, sz * 0.8f, sz},
                       {b.random.Range(2.0f, t.hubHalfWidth - 0.8f), sz * 0.3f,
                        b.random.Range(t.hubBack + 1.0f, t.hubBack + 6.0f)},
                       0.35f, {0, b.random.Range(0.0f, 360.0f), b.random.Range(-20.0f, 20.0f)});
            }
            for (int i = 0; i < 2; ++i) {
                b.Shape("Barrel", s, MeshBuilder::Cylinder(0.3f, 0.8f, 14), m.timber,
                        {-t.hubHalfWidth + 1.2f + 0.7f * i, 0.4f, t.hubFront - 2.5f - 0.3f * i});
            }
        }
        return root;
    };
}

}  // namespace

NightBuilder::NightBuilder(Engine& engine, const NightSceneTuning& tuning, NightSceneRefs& refs)
    : engine(engine), t(tuning), refs(refs), random(tuning.layoutSeed) {}

SceneObject& NightBuilder::Node(std::string name, Transform* parent, glm::vec3 position,
                                glm::vec3 euler) {
    SceneObject& object = engine.CreateObject(std::move(name), parent);
    object.GetTransform().SetLocalPosition(position);
    if (euler != glm::vec3(0.0f)) object.GetTransform().SetLocalRotation(Euler(euler));
    return object;
}

SceneObject& NightBuilder::Shape(std::string name, Transform* parent, std::shared_ptr<Mesh> mesh,
                                 std::shared_ptr<Material> material, glm::vec3 position,
                                 glm::vec3 euler, glm::vec3 scale) {
    SceneObject& object = Node(std::move(name), parent, position, euler);
    if (scale != glm::vec3(1.0f)) object.GetTransform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return object;
}

SceneObject& NightBuilder::Rock(std::string name, Transform* parent, glm::vec3 size,
                                glm::vec3 position, float roughness, glm::vec3 euler) {
    const int divisions = glm::max(size.x, glm::max(size.y, size.z)) > 3.0f ? 8 : 4;
    return Shape(std::move(name), parent,
                 MeshBuilder::RockBlock(size, roughness, NextSeed(), divisions),
                 random.Value() < 0.5f ? m.rock : m.rockWet, position, euler);
}

void NightBuilder::TimberFrame(Transform* parent, glm::vec3 centre, float halfWidth, float height,
                               float yaw) {
    SceneObject& frame = Node("TimberFrame", parent, centre, {0, yaw, 0});
    Transform* f = &frame.GetTransform();
    const auto& wood = random.Value() < 0.5f ? m.timber : m.timberRotten;
    for (int side = -1; side <= 1; side += 2) {
        Shape("Post", f, MeshBuilder::Box({0.2f, height, 0.2f}), wood,
              {side * halfWidth, height * 0.5f, 0},
              {random.Range(-2.0f, 2.0f), 0, side * random.Range(1.0f, 4.0f)});
    }
    Shape("Cap", f, MeshBuilder::Box({halfWidth * 2.0f + 0.45f, 0.22f, 0.24f}), wood,
          {0, height + 0.05f, 0}, {0, 0, random.Range(-2.5f, 2.5f)});
}

void BuildMine(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    // Each texture serves two materials, tinted apart (dry and wet rock, sound and rotten timber).
    const NightAssets& assets = NightAssets::Get(t);
    b.m.rock = Textured("Rock", assets.rock, {0.78f, 0.74f, 0.7f, 1});
    b.m.rockWet = Textured("Wet rock", assets.rock, {0.55f, 0.58f, 0.64f, 1});
    b.m.mud = Textured("Mud", assets.mud);
    b.m.timber = Textured("Timber", assets.wood, {0.85f, 0.75f, 0.62f, 1});
    b.m.timberRotten = Textured("Rotten timber", assets.wood, {0.5f, 0.47f, 0.38f, 1});
    b.m.rust = Textured("Rust", assets.rust);
    b.m.ironDark = Textured("Iron", assets.rust, {0.42f, 0.4f, 0.38f, 1});
    b.m.flame = Glowing("Flame", {1.0f, 0.72f, 0.3f, 1});
    b.m.ember = Glowing("Ember", {1.0f, 0.55f, 0.2f, 1});
    b.m.glass = Glowing("Gauge glass", {0.65f, 0.6f, 0.45f, 1});
    b.m.glass->fogged = true;
    b.m.skin = std::make_shared<Material>("Skin");
    b.m.skin->SetColor("_Color", {0.62f, 0.45f, 0.36f, 1});
    b.m.skin->fogged = false;
    b.m.sleeve = Textured("Sleeve", assets.cloth);
    b.m.sleeve->fogged = false;
    // The oxygen gauge's colour lives in its texture at half strength: the gauge effect tints
    // the shared material with twice a colour (white at rest, red pulses when the air is thin)
    // and an alpha of 0, so the material is opaque and ignores the tint's alpha.
    Image half(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = half.Pixel(x, y);
            p[0] = static_cast<uint8_t>(t.oxygenColor.r * 127.5f);
            p[1] = static_cast<uint8_t>(t.oxygenColor.g * 127.5f);
            p[2] = static_cast<uint8_t>(t.oxygenColor.b * 127.5f);
            p[3] = 255;
        }
    }
    b.m.oxygen = Glowing("Oxygen gauge", {2, 2, 2, 1});
    b.m.oxygen->SetTexture("_MainTex", std::make_shared<Texture>(std::move(half)));

    BuildCamera(b);
    BuildHub(b);
    BuildTunnels(b);
    BuildCameraPoints(b);
    BuildVentRoom(b);
    BuildDig(b);
    BuildWind(b);
    for (size_t i = 0; i < b.refs.torches.size(); ++i) {
        b.refs.torches[i].fireAudio->clip = assets.fireLoops[i % assets.fireLoops.size()];
    }
    b.refs.sceneryTemplates = {Scenery(b.m, t, 0), Scenery(b.m, t, 1)};
}

}  // namespace gk::content
