// The night's threats joined to it: the monster director with its kill scares, ambient scares and
// ambient sounds; the eyes' spawner with a zone deep in each tunnel; the heartbeat that follows
// the meter; and the full-screen light a blast throws, on a canvas of its own over the mine and
// under the night's screens.

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneThreats.h"
#include "game/content/ScarePictures.h"
#include "game/content/ThreatAssets.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/threats/ExplosionLight.h"
#include "game/threats/EyesController.h"
#include "game/threats/MeterHeartbeat.h"
#include "game/threats/MonsterController.h"
#include "game/threats/Torch.h"

namespace gk::content {
namespace {

// The blast's light: a white-hot flash that stutters three times as the rock gives, then a glow
// dying away over two seconds.
AnimationCurve BlastFlicker() {
    // Each pair is a time and a brightness. The curve starts and ends at zero, so the flash
    // neither pops in nor leaves a tint behind at its last key.
    const std::pair<float, float> keys[] = {{0.0f, 0.0f},   {0.02f, 1.0f},  {0.06f, 0.2f},
                                            {0.1f, 0.9f},   {0.15f, 0.15f}, {0.2f, 0.75f},
                                            {0.26f, 0.25f}, {0.34f, 0.55f}, {1.0f, 0.0f}};
    AnimationCurve curve;
    // Linear tangents keep the light between neighbouring keys; smooth ones could swing past 1 or
    // below 0 where keys lie as close as 0.02 and 0.06.
    for (const auto& [time, value] : keys)
        curve.SetTangentMode(curve.AddKey(time, value), TangentMode::Linear);
    return curve;
}

// Builds the one blast light, which BuildThreats stores in the shared ThreatPlaces. The image
// starts disabled and with zero alpha, so nothing tints the screen before a blast.
ExplosionLight& BuildBlastLight(NightBuilder& b) {
    SceneObject& canvasObject = b.engine.CreateObject("ThreatCanvas");
    canvasObject.AddComponent<RectTransform>().Stretch();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.sortingOrder = -1;
    SceneObject& flash = b.engine.CreateObject("BlastLight", &canvasObject.GetTransform());
    flash.AddComponent<RectTransform>().Stretch();
    UiImage& image = flash.AddComponent<UiImage>();
    image.color = {1.0f, 0.86f, 0.64f, 0.0f};
    // The image covers the whole screen, so as a raycast target it would take the taps meant for
    // what lies beneath.
    image.raycastTarget = false;
    image.SetEnabled(false);
    ExplosionLight& light = flash.AddComponent<ExplosionLight>();
    light.myLightImage = &image;
    light.lightFlashCurve = BlastFlicker();
    light.speed = 2.0f;
    // The same object serves for later blasts, and ThreatPlaces keeps pointing at it, so it is
    // switched off at the end instead of destroyed.
    light.destroyOnFinish = false;
    light.disableOnFinish = true;
    return light;
}

void BuildEyes(NightBuilder& b, const std::array<Handle<Transform>, 4>& tunnels) {
    const NightSceneTuning& t = b.t;
    SceneObject& object = b.engine.CreateObject("EyesController");
    EyesController& eyes = object.AddComponent<EyesController>();
    eyes.eyesTemplates = EyePairs();
    // Past each torch, where its light gives out, up to the end of the tunnel.
    const float from = t.torchDepth + 1.6f, to = t.tunnelLength - 1.0f;
    for (const Handle<Transform>& tunnel : tunnels) {
        // The zone is centred midway between the two depths and is as long as their difference, so
        // it spans exactly that stretch. With a torch depth of 6 and a tunnel length of 20 it runs
        // from 7.6 to 19: centre 13.3, length 11.4. The tunnel must be more than 2.6 longer than
        // the torch depth, or the length is not positive.
        SceneObject& zone = b.Node("EyesSpawn", tunnel.Get(), {0.0f, 1.3f, (from + to) * 0.5f});
        BoxCollider& area = zone.AddComponent<BoxCollider>();
        area.isTrigger = true;
        area.size = {t.tunnelRadius * 1.1f, 0.8f, to - from};
        eyes.eyesSpawn.emplace_back(&zone.GetTransform());
    }
    b.game.eyesController = &eyes;
}

}  // namespace

Rooms ThreatPlaces::RoomAhead() const {
    // Reads the room the camera is heading for, and falls back to the tunnels when there is no
    // game or no camera mover.
    const Rooms room =
        game && game->cameraTransitions ? game->cameraTransitions->GetTargetRoom() : Rooms::tunnels;
    const bool staged =
        room == Rooms::tunnels || IsTunnelRoom(room) || room == Rooms::vent || room == Rooms::dig;
    return staged ? room : Rooms::tunnels;
}

int ThreatPlaces::DarkestTunnel() const {
    int darkest = 1;
    float lowest = 1e9f;
    for (int id = 1; id <= 4; ++id) {
        const TorchLink* torch = game ? game->TorchOf(id) : nullptr;
        // A missing torch counts as 1e8, more than a real fuel level but still under the starting
        // 1e9, so it is chosen only if nothing better turns up. A winded torch counts as empty
        // whatever fuel it holds.
        const float fuel = !torch ? 1e8f : torch->IsWinded() ? 0.0f : torch->GetFuel();
        // The strict comparison gives ties to the lower id: fuels of 40, 25, 60 and 25 pick tunnel
        // 2.
        if (fuel < lowest) {
            lowest = fuel;
            darkest = id;
        }
    }
    return darkest;
}

glm::vec3 ThreatPlaces::View::Floor(float ahead, float side) const {
    glm::vec3 at = eye + forward * ahead + right * side;
    // The eye's height is dropped for a fixed world height just above zero. From an eye at (0,
    // 1.6, 2) looking along +z, 3 ahead and 1 to the side gives (1, 0.03, 5).
    at.y = 0.03f;
    return at;
}

// Works from the camera's resting point for the room, not from where the camera is now, so a view
// can be had before the camera arrives.
ThreatPlaces::View ThreatPlaces::ViewOf(Rooms room) const {
    const CameraTransitions* mover = game ? game->cameraTransitions.Get() : nullptr;
    const Transform* rest = nullptr;
    if (mover) {
        switch (room) {
            case Rooms::tunnel1:
                rest = mover->tunnel1.Get();
                break;
            case Rooms::tunnel2:
                rest = mover->tunnel2.Get();
                break;
            case Rooms::tunnel3:
                rest = mover->tunnel3.Get();
                break;
            case Rooms::tunnel4:
                rest = mover->tunnel4.Get();
                break;
            case Rooms::vent:
                rest = mover->ventMachine.Get();
                break;
            case Rooms::dig:
                // With no dig points the clamp's upper bound would be -1, below its lower one,
                // which std::clamp does not allow.
                if (!mover->digPoints.empty()) {
                    const size_t point = static_cast<size_t>(std::clamp(
                        mover->targetDigPoint, 0, static_cast<int>(mover->digPoints.size()) - 1));
                    rest = mover->digPoints[point].Get();
                }
                break;
            default:
                rest = mover->tunnels.Get();
                break;
        }
    }
    View view;
    // Without a mover or a resting point the caller gets a default View, not an error.
    if (!rest) return view;
    view.eye = rest->Position();
    glm::vec3 level = rest->Forward();
    level.y = 0.0f;
    // Flattening removes the camera's pitch. A camera looking straight up or down leaves almost no
    // length, and normalizing that would give unusable numbers, so +z stands in.
    view.forward = glm::length(level) > 1e-4f ? glm::normalize(level) : glm::vec3(0, 0, 1);
    view.right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), view.forward);
    return view;
}

float ThreatPlaces::Depth(Rooms room) const {
    if (IsTunnelRoom(room)) return 7.0f;
    if (room == Rooms::vent) return 4.0f;
    if (room == Rooms::dig) {
        const float face = t.hubFront + t.digFaceDistance + 0.6f;
        // Measures along world z from the eye to just short of the face, so it shrinks as the
        // target dig point moves deeper. With the face at 12, an eye at 9 gives 2.65; an eye at
        // 10.5 would give 1.15 and is held at 1.6.
        return std::max(1.6f, face - ViewOf(room).eye.z - 0.35f);
    }
    return 6.0f;
}

void BuildThreats(NightBuilder& b) {
    Game& game = b.game;
    auto places = std::make_shared<ThreatPlaces>();
    places->game = &game;
    // Needs four torches already built, each parented to its tunnel; BuildEyes later places its
    // zones under these same parents.
    for (size_t i = 0; i < 4; ++i) places->tunnels[i] = b.torches[i]->GetTransform().GetParent();
    places->t = b.t;
    places->m = b.m;
    places->blastLight = &BuildBlastLight(b);
    // The lantern is found by name, so it must be in the scene before this runs. If several
    // objects share the name, the last one wins.
    for (const auto& object : b.engine.scene.Objects()) {
        if (object->name == "HubLantern")
            places->hubLantern = object->GetComponentInChildren<Light>(true);
    }

    const ThreatAssets& sounds = ThreatAssets::Get();
    SceneObject& object = b.engine.CreateObject("MonsterController");
    AudioSource& ambient = object.AddComponent<AudioSource>();
    ambient.playOnAwake = false;
    ambient.volume = 0.65f;
    MonsterController& director = object.AddComponent<MonsterController>();
    director.killTemplates = KillMonsters(places);
    // The flash scares go in after the kill monsters, so the monsters keep the first indices.
    for (Template& flash : FlashScares(places)) director.killTemplates.push_back(std::move(flash));
    director.scareTemplates = AmbientMonsters(places);
    director.ambientClips = {sounds.moan, sounds.clawScrape, sounds.whispers, sounds.skitter};
    director.myAudio = &ambient;
    game.monsterController = &director;

    SceneObject& heart = b.engine.CreateObject("Heartbeat");
    AudioSource& beat = heart.AddComponent<AudioSource>();
    beat.clip = NightAssets::Get(b.t).heartbeat;
    beat.loop = true;
    beat.playOnAwake = false;
    beat.volume = 0.0f;
    MeterHeartbeat& heartbeat = heart.AddComponent<MeterHeartbeat>();
    heartbeat.monsterController = &director;
    heartbeat.myAudio = &beat;

    BuildEyes(b, places->tunnels);
    if (Renderer* renderer = b.engine.GetSystem<Renderer>()) ScarePictures::Register(*renderer);
}

}  // namespace gk::content
