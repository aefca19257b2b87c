// The gallery behind the menu's screens: a mine tunnel running away from the view, propped with
// timber, rails down its floor, two torches burning on its walls, eyes in the dark beyond them, the
// draught that never stops, and the gusts that come down it now and then and dim the torches.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WindZone.h"
#include "game/content/MenuSceneBuild.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneThreats.h"
#include "game/machinery/Wind.h"
#include "game/machinery/WindzoneController.h"
#include "game/presentation/ShowWhileEmitting.h"
#include "game/shell/Menu.h"
#include "game/threats/EyesController.h"
#include "game/threats/LightFlicker.h"

namespace gk::content {
namespace {

void BuildTunnel(MenuBuilder& b, Transform* gallery) {
    const MenuSceneTuning& mt = b.mt;
    const float radius = mt.galleryRadius;
    const float centreY = radius * 0.82f;
    const float start = -1.5f;
    b.Shape("Bore", gallery, MeshBuilder::Tube(radius, radius + 0.4f, mt.galleryLength, 22, 14),
            b.m.rockWet, {0, centreY, start}, {0, 0, 37.0f});
    b.Shape("Floor", gallery, MeshBuilder::Plane({radius * 1.9f, mt.galleryLength}, 8), b.m.mud,
            {0, 0.03f, start + mt.galleryLength * 0.5f});
    b.Rock("End", gallery, {radius * 2.6f, radius * 2.4f, 1.2f},
           {0, centreY, start + mt.galleryLength - 0.4f}, 0.45f);
    for (float z = 2.2f; z < mt.galleryLength - 3.0f; z += mt.gallerySpacing) {
        b.TimberFrame(gallery, {0, 0, z}, radius * 0.8f, radius * 1.62f,
                      b.random.Range(-4.0f, 4.0f));
    }
    // The rails the ore went out on, and the sleepers under them, half sunk in the mud.
    for (float x : {-0.42f, 0.42f}) {
        b.Shape("Rail", gallery, MeshBuilder::Box({0.06f, 0.06f, mt.galleryLength - 2.0f}),
                b.m.ironDark, {x, 0.08f, start + mt.galleryLength * 0.5f});
    }
    for (float z = start + 0.3f; z < start + mt.galleryLength - 1.5f; z += 0.7f) {
        b.Shape("Sleeper", gallery, MeshBuilder::Box({1.25f, 0.06f, 0.18f}), b.m.timberRotten,
                {0, 0.04f, z}, {0, b.random.Range(-5.0f, 5.0f), 0});
    }
    b.Rubble(gallery, {0, 0, 1.0f}, {0, 0, mt.galleryLength - 3.0f}, radius * 0.62f, 12);
    // A lantern burnt low far down the gallery, so its end is only just there.
    b.Lantern("FarLantern", gallery, {0.2f, 2.7f, 13.0f}, mt.mine.hubLanternColor, 0.7f, 5.0f);
}

}  // namespace

void BuildGallery(MenuBuilder& b) {
    const MenuSceneTuning& mt = b.mt;
    const NightAssets& assets = NightAssets::Get(mt.mine);
    Menu& menu = b.menu;
    SceneObject& gallery = b.Node("Gallery", nullptr);
    Transform* g = &gallery.GetTransform();
    BuildTunnel(b, g);

    // The torches, and the one crackle of both: the gust's end stops it.
    std::vector<WallTorchParts> torches;
    for (int i = 0; i < static_cast<int>(mt.torchAt.size()); ++i) {
        WallTorchParts torch =
            b.WallTorch("Torch" + std::to_string(i + 1), g, mt.torchAt[i], i, false);
        // The bracket's back against its wall.
        torch.object->GetTransform().SetLocalRotation(
            Euler(0, mt.torchAt[i].x > 0.0f ? 0.0f : 180.0f, 0));
        // Its glowing heart goes out with its flame.
        ShowWhileEmitting& heart = torch.object->AddComponent<ShowWhileEmitting>();
        heart.emitter = torch.fire;
        heart.shown = torch.core;
        torches.push_back(torch);
    }
    SceneObject& crackle = b.Node("TorchAudio", g, (mt.torchAt[0] + mt.torchAt[1]) * 0.5f);
    AudioSource& fire = crackle.AddComponent<AudioSource>();
    fire.clip = assets.fireLoops[0];
    fire.loop = true;
    fire.volume = mt.torchVolume;
    fire.spatialBlend = 0.4f;
    menu.torchAudio = &fire;

    // The eyes in the dark look out of the far gallery, beyond the torches' light.
    SceneObject& eyesObject = b.Node("MenuEyes", g);
    EyesController& eyes = eyesObject.AddComponent<EyesController>();
    eyes.eyesTemplates = EyePairs(mt.eyesScale);
    eyes.spawnTimeoutMin = mt.eyesTimeoutMin;
    eyes.spawnTimeoutMax = mt.eyesTimeoutMax;
    SceneObject& zone = b.Node("EyesSpawn", g, mt.eyesZoneCentre);
    BoxCollider& area = zone.AddComponent<BoxCollider>();
    area.isTrigger = true;
    area.size = mt.eyesZoneSize;
    eyes.eyesSpawn.emplace_back(&zone.GetTransform());
    menu.eyes = &eyes;

    // The wind: a zone at each torch, the dust a gust drives, its howl, the draught under it all.
    SceneObject& windObject = b.Node("Wind", g);
    std::vector<Handle<SceneObject>> zones;
    for (size_t i = 0; i < torches.size(); ++i) {
        SceneObject& zone = b.Node("WindZone" + std::to_string(i + 1), &windObject.GetTransform());
        WindZone& windZone = zone.AddComponent<WindZone>();
        windZone.radius = mt.mine.windRadius;
        windZone.windMain = 0.0f;
        WindzoneController& controller = zone.AddComponent<WindzoneController>();
        controller.radius = mt.mine.windRadius;
        controller.windMain = mt.mine.windMain;
        controller.windTurbulence = mt.mine.windTurbulence;
        zone.SetActive(false);
        zones.emplace_back(&zone);
    }
    SceneObject& emitter =
        b.Node("WindEmmiter", &windObject.GetTransform(), {0, 1.3f, 12.0f}, {0, 180, 0});
    ParticleSystem& dust = emitter.AddComponent<ParticleSystem>();
    dust.seed = 0xD05A;
    dust.playOnAwake = false;
    dust.emissionRate = 40.0f;
    dust.startLifetime = 1.6f;
    dust.startSpeed = 3.2f;
    dust.startSize = 0.04f;
    dust.coneAngle = 28.0f;
    dust.shapeRadius = 0.9f;
    dust.startColor = {0.5f, 0.45f, 0.4f, 0.35f};
    dust.endColor = {0.3f, 0.28f, 0.25f, 0};
    AudioSource& howl = windObject.AddComponent<AudioSource>();
    howl.clip = assets.gust;
    howl.playOnAwake = false;
    howl.volume = mt.mine.windVolume;
    SceneObject& draught = b.Node("Draught", &windObject.GetTransform());
    AudioSource& bed = draught.AddComponent<AudioSource>();
    bed.clip = assets.draught;
    bed.loop = true;
    bed.volume = mt.draughtVolume;

    Wind& wind = windObject.AddComponent<Wind>();
    wind.windTimeoutMin = mt.windTimeoutMin;
    wind.windTimeoutMax = mt.windTimeoutMax;
    wind.windDuration = mt.windDuration;
    // No torch of the menu goes out for good: a gust only dims it, and its light comes back.
    wind.torchOff = false;
    wind.windZones = std::move(zones);
    wind.windEmmiter = &dust;
    for (size_t i = 0; i < torches.size(); ++i) {
        wind.affectedPS.emplace_back(torches[i].fire);
        wind.affectedLF.emplace_back(torches[i].flicker);
        // The gust comes from further down the gallery than the torch, towards the view.
        SceneObject& pivot =
            b.Node("WindPivot", g, mt.torchAt[i] + glm::vec3(0, 0, 3.0f), {0, 180, 0});
        wind.windPivots.emplace_back(&pivot.GetTransform());
        SceneObject& from =
            b.Node("EmmiterPivot", g,
                   mt.torchAt[i] + glm::vec3(-mt.torchAt[i].x * 0.6f, -0.3f, 2.0f), {0, 180, 0});
        wind.emmiterPivots.emplace_back(&from.GetTransform());
    }
    wind.myAudio = &howl;
    menu.wind = &wind;
    menu.fireExtinguish = assets.fireExtinguishes[0];
}

}  // namespace gk::content
