// The four torch tunnels, each with its torch, and the pivots the gusts blow from.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/night/Game.h"
#include "game/threats/LightFlicker.h"
#include "game/threats/Torch.h"

namespace gk::content {
namespace {

// A torch on its bracket: the flame and its light, smoke when it dies, sparks when it catches, the
// fire's crackle, and where the add-fuel hint hangs. Its fuel bar is laid out with the interface.
Torch& BuildTorch(NightBuilder& b, int index, Transform* tunnel, glm::vec3 at) {
    const NightSceneTuning& t = b.t;
    const NightAssets& assets = NightAssets::Get(t);
    SceneObject& object = b.Node("Torch" + std::to_string(index + 1), tunnel, at);
    Transform* tr = &object.GetTransform();
    b.Shape("Bracket", tr, MeshBuilder::Box({0.16f, 0.05f, 0.08f}), b.m.ironDark,
            {0.08f, -0.2f, 0});
    b.Shape("Ring", tr, MeshBuilder::Cylinder(0.05f, 0.05f, 10), b.m.rust, {0.0f, -0.15f, 0});
    b.Shape("Stick", tr, MeshBuilder::Cylinder(0.032f, 0.55f, 8), b.m.timber, {-0.02f, -0.02f, 0},
            {0, 0, 12});
    b.Shape("Rag", tr, MeshBuilder::Cylinder(0.05f, 0.12f, 8), b.m.timberRotten, {-0.07f, 0.24f, 0},
            {0, 0, 12});

    SceneObject& flame = b.Node("Flame", tr, {-0.08f, 0.33f, 0});
    SceneObject& core =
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

    SceneObject& lightObject = b.Node("TorchLight", tr, {-0.25f, 0.4f, 0.1f});
    AddLight(lightObject, t.torchColor, t.torchIntensity, t.torchRange);
    LightFlicker& flicker = lightObject.AddComponent<LightFlicker>();
    flicker.originalIntensity = t.torchIntensity;
    flicker.amplitude = t.flickerAmplitude;
    flicker.frequency = t.flickerFrequency * (1.0f + 0.13f * index);
    flicker.phase = 0.37f * index;
    flicker.baseValue = t.flickerBaseValue;

    AudioSource& audio = object.AddComponent<AudioSource>();
    audio.clip = assets.fireLoops[index % assets.fireLoops.size()];
    audio.loop = true;
    audio.volume = t.fireVolume;
    audio.spatialBlend = 1.0f;
    audio.rolloffMode = AudioRolloffMode::Linear;
    audio.minDistance = 1.0f;
    audio.maxDistance = t.fireMaxDistance;

    SceneObject& pivot = b.Node("UiPivot", tr, {-0.5f, 0.1f, 0.3f});
    Torch& torch = object.AddComponent<Torch>();
    torch.myID = index + 1;
    torch.fireIgnite = assets.fireIgnites[index % assets.fireIgnites.size()];
    torch.fireExtinguish = assets.fireExtinguishes[index % assets.fireExtinguishes.size()];
    torch.myLight = &flicker;
    torch.myParticles = &fire;
    torch.myParticlesSmoke = &smoke;
    torch.myParticlesIgnite = &ignite;
    torch.myFlameCore = &core;
    torch.uiPivot = &pivot.GetTransform();
    torch.myAudio = &audio;
    return torch;
}

}  // namespace

std::array<TunnelPlaces, 4> BuildTunnels(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    std::array<TunnelPlaces, 4> places;
    const std::array<Handle<TorchLink>*, 4> torches{&b.game.torch1, &b.game.torch2, &b.game.torch3,
                                                    &b.game.torch4};
    for (int i = 0; i < 4; ++i) {
        const float x = t.tunnelX[i];
        // Each tunnel runs straight away from the hub's view, so the hub sees down all four.
        SceneObject& tunnel =
            b.Node("TunnelRoom" + std::to_string(i + 1), nullptr, {x, 0, t.hubBack - 0.5f});
        tunnel.GetTransform().SetRotation(
            LookRotation({x - t.hubView.x, 0, t.hubBack - t.hubView.z}));
        places[i].room = &tunnel.GetTransform();
        Transform* tr = &tunnel.GetTransform();
        b.MergeRoom(tunnel);
        b.shapesStatic = true;  // the bore, its floor, end, timbers and rubble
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
        b.Rubble(tr, {0, 0, 0.5f}, {0, 0, t.tunnelLength - 1.0f}, t.tunnelRadius * 0.6f, 7);
        b.shapesStatic = false;
        // The tunnel's own frame is turned round, so the hub's left (-x) is its +x.
        const glm::vec3 torchAt{-t.torchSide[i] * t.torchWallOffset.x, t.torchWallOffset.y,
                                t.torchDepth};
        Torch& torch = BuildTorch(b, i, tr, torchAt);
        b.torches[i] = &torch;
        *torches[i] = &torch;
        // The bracket's back against the wall.
        torch.GetTransform().SetLocalRotation(Euler(0, t.torchSide[i] < 0 ? 0.0f : 180.0f, 0));
        // Where a gust comes from: the far end, blowing back towards the torch and the hub.
        SceneObject& windPivot =
            b.Node("WindPivot", tr, {0, 1.4f, t.tunnelLength - 1.0f}, {0, 180, 0});
        places[i].windPivot = &windPivot.GetTransform();
        SceneObject& emitterPivot =
            b.Node("EmmiterPivot", tr, {0, 1.2f, t.torchDepth + 1.2f}, {0, 180, 0});
        places[i].emmiterPivot = &emitterPivot.GetTransform();
    }
    return places;
}

}  // namespace gk::content
