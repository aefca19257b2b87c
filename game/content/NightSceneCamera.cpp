// The camera with its ears, the oxygen gauge it carries, the player's hands, the intro's pose and
// the room views the camera mover travels between.

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/presentation/HoldOverRect.h"
#include "game/presentation/IntroAnimation.h"

namespace gk::content {

void BuildCamera(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& cam = b.Node("Main Camera", nullptr, t.hubView);
    cam.tag = "MainCamera";
    cam.GetTransform().LookAt(t.hubLookAt);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = t.cameraFieldOfView;
    // Narrower screens see as far to the sides as a wide one (the four tunnel mouths of the hub,
    // the walls of a tunnel), with more above and below.
    camera.narrowestAspect = t.cameraNarrowestAspect;
    camera.nearClipPlane = t.cameraNear;
    camera.farClipPlane = t.cameraFar;
    camera.backgroundColor = t.fogColor;
    // The ears go where the eyes go: a torch is loud in its own tunnel, the fans in the vent room.
    cam.AddComponent<AudioListener>();
    // It moves between the rooms' views (laid out with the rooms, BuildCameraPoints).
    CameraTransitions& mover = cam.AddComponent<CameraTransitions>();
    mover.mainCamera = &cam.GetTransform();
    b.cameraTransitions = &mover;
    b.game.cameraTransitions = &mover;

    // The oxygen gauge: a row of segments sharing one material, which the gauge recolours as
    // the air runs out. The camera carries it; it is held over its place in the interface
    // (laid out with the HUD) and drawn over the mine, so no wall ever cuts it.
    SceneObject& gauge = b.Node("OxygenSegments", &cam.GetTransform(), {0.0f, 0.0f, 1.0f});
    b.game.oxygenSegmentsParent = &gauge;
    auto back = std::make_shared<Material>("Gauge back", RenderQueue::Transparent);
    back->lit = false;
    back->fogged = false;
    back->SetColor("_Color", t.hudDim);
    const float step = 0.036f;
    const float left = step * 0.5f + 0.01f;  // from the gauge's left edge to the first segment
    HoldOverRect& hold = gauge.AddComponent<HoldOverRect>();
    hold.viewCamera = &camera;
    hold.depth = 1.0f;
    hold.width = step * t.oxygenSegments + 0.02f;
    auto overWorld = [](SceneObject& shape) {
        shape.GetComponent<MeshRenderer>()->layer = DrawLayer::OverWorld;
    };
    overWorld(b.Shape("Back", &gauge.GetTransform(),
                      MeshBuilder::Box({step * t.oxygenSegments + 0.02f, 0.034f, 0.001f}), back,
                      {left + step * (t.oxygenSegments - 1) * 0.5f, 0, 0.002f}));
    for (int i = 0; i < t.oxygenSegments; ++i) {
        SceneObject& segment = b.Shape("OxygenSegment" + std::to_string(i), &gauge.GetTransform(),
                                       MeshBuilder::Box({step * 0.8f, 0.022f, 0.001f}), b.m.oxygen,
                                       {left + step * i, 0, 0});
        overWorld(segment);
        b.game.oxygenSegments.emplace_back(&segment);
    }

    SceneObject& hands = b.Hands("Hands", &cam.GetTransform());
    hands.SetActive(false);
    b.game.hands = &hands;
    // The intro's own objects: the hands in front of the eyes, the sound of coming to, the pose
    // the camera is held in.
    SceneObject& intro = b.Node("Intro", nullptr);
    SceneObject& introHands = b.Hands("IntroHands", &cam.GetTransform());
    AudioSource& introAudio = intro.AddComponent<AudioSource>();
    introAudio.clip = NightAssets::Get(t).heartbeat;
    introAudio.loop = true;
    introAudio.volume = 0.0f;
    SceneObject& start = b.Node("CameraStartPivot", &intro.GetTransform(), t.introView);
    start.GetTransform().LookAt(t.introLookAt);
    IntroAnimation& animation = intro.AddComponent<IntroAnimation>();
    animation.cameraStartPivot = &start.GetTransform();
    animation.introHandsPivot = &introHands.GetTransform();
    animation.introAudio = &introAudio;
    animation.cameraTransform = &cam.GetTransform();
}

void BuildCameraPoints(NightBuilder& b, const std::array<TunnelPlaces, 4>& tunnels) {
    const NightSceneTuning& t = b.t;
    CameraTransitions& mover = *b.cameraTransitions;
    SceneObject& points = b.Node("CameraPoints", nullptr);
    Transform* p = &points.GetTransform();
    SceneObject& hub = b.Node("Tunnels", p, t.hubView);
    hub.GetTransform().LookAt(t.hubLookAt);
    mover.tunnels = &hub.GetTransform();
    const std::array<Handle<Transform>*, 4> views{&mover.tunnel1, &mover.tunnel2, &mover.tunnel3,
                                                  &mover.tunnel4};
    for (int i = 0; i < 4; ++i) {
        // Just inside the mouth, across from the torch, looking at it.
        const Transform& tunnel = *tunnels[i].room;
        const float side = t.torchSide[i];
        SceneObject& view =
            b.Node("Tunnel" + std::to_string(i + 1), p,
                   tunnel.TransformPoint({side * 0.2f, t.eyeHeight, t.tunnelViewBack}));
        view.GetTransform().LookAt(tunnel.TransformPoint({-side * 0.25f, 1.25f, t.torchDepth}));
        *views[i] = &view.GetTransform();
    }
    SceneObject& vent = b.Node("VentMachine", p, t.ventView);
    vent.GetTransform().LookAt(t.ventLookAt);
    mover.ventMachine = &vent.GetTransform();
    // The dig path: point 0 at the dig tunnel's mouth, facing along it; one point per step.
    SceneObject& dig = b.Node("Dig", p, {0, t.eyeHeight, t.hubFront + 0.6f});
    mover.dig = &dig.GetTransform();
    for (int i = 0; i < t.digPointCount; ++i) {
        SceneObject& point =
            b.Node(std::to_string(i), &dig.GetTransform(), {0, 0, t.digPointSpacing * i});
        mover.digPoints.emplace_back(&point.GetTransform());
    }
    // The way out through the blown-open tunnel, under the dig path's parent as the points the
    // walk adds beyond it are: each added point goes on from the last in the same frame.
    const float start = t.digFaceDistance + 2.0f;
    for (int i = 0; i < t.digExplodedPointCount; ++i) {
        SceneObject& point = b.Node("Exploded" + std::to_string(i), &dig.GetTransform(),
                                    {i % 2 == 0 ? 0.12f : -0.12f, 0, start + 4.0f * (i + 1)});
        mover.digExplodedPoints.emplace_back(&point.GetTransform());
    }
}

}  // namespace gk::content
