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

// A torch on its bracket (WallTorch) with the component that burns it, and where the add-fuel hint
// hangs. Its fuel bar is laid out with the interface.
Torch& BuildTorch(NightBuilder& b, int index, Transform* tunnel, glm::vec3 at) {
    const NightAssets& assets = NightAssets::Get(b.t);
    const WallTorchParts parts =
        b.WallTorch("Torch" + std::to_string(index + 1), tunnel, at, index);
    Transform* tr = &parts.object->GetTransform();
    SceneObject& pivot = b.Node("UiPivot", tr, {-0.5f, 0.1f, 0.3f});
    Torch& torch = parts.object->AddComponent<Torch>();
    torch.myID = index + 1;
    torch.fireIgnite = assets.fireIgnites[index % assets.fireIgnites.size()];
    torch.fireExtinguish = assets.fireExtinguishes[index % assets.fireExtinguishes.size()];
    torch.myLight = parts.flicker;
    torch.myParticles = parts.fire;
    torch.myParticlesSmoke = parts.smoke;
    torch.myParticlesIgnite = parts.ignite;
    torch.myFlameCore = parts.core;
    torch.uiPivot = &pivot.GetTransform();
    torch.myAudio = parts.audio;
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
