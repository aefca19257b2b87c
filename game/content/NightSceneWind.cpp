// The gusts: a wind zone per tunnel, the dust and streaks a gust drives, its howl, and the
// draught's bed that never stops.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WindZone.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/machinery/Wind.h"
#include "game/machinery/WindzoneController.h"
#include "game/night/Game.h"
#include "game/threats/Torch.h"

namespace gk::content {

// Builds the wind rig under one node: four sleeping wind zones, a shared emitter for dust and
// streaks, a howl and a constant draught, then hands the parts to a Wind component. The lists
// given to Wind run in parallel, so index i means the same tunnel in the zones, torches and
// pivots. The four entries of b.torches are dereferenced here, so the torches must be built before
// this is called.
void BuildWind(NightBuilder& b, const std::array<TunnelPlaces, 4>& tunnels) {
    const NightSceneTuning& t = b.t;
    const NightAssets& assets = NightAssets::Get(t);
    SceneObject& wind = b.Node("Wind", nullptr);
    std::vector<Handle<SceneObject>> zones;
    for (int i = 0; i < 4; ++i) {
        SceneObject& zone = b.Node("WindZone" + std::to_string(i + 1), &wind.GetTransform());
        WindZone& windZone = zone.AddComponent<WindZone>();
        windZone.radius = t.windRadius;
        // The zone itself starts with no force; the configured strength goes to the controller
        // beside it.
        windZone.windMain = 0.0f;
        WindzoneController& controller = zone.AddComponent<WindzoneController>();
        controller.radius = t.windRadius;
        controller.windMain = t.windMain;
        controller.windTurbulence = t.windTurbulence;
        // Switched off once its components are set up, so no tunnel has wind until something
        // activates its zone.
        zone.SetActive(false);
        zones.emplace_back(&zone);
    }
    SceneObject& emitter =
        b.Node("WindEmmiter", &wind.GetTransform(), {0, 1.3f, t.hubBack - 6.0f}, {90, 0, 0});
    ParticleSystem& dust = emitter.AddComponent<ParticleSystem>();
    dust.seed = 0xD057;
    dust.playOnAwake = false;
    // At 45 a second living 1.4 seconds, about 63 specks are in the air once the flow is steady;
    // the streaks below settle at about 11.
    dust.emissionRate = 45.0f;
    dust.startLifetime = 1.4f;
    dust.startSpeed = 3.5f;
    dust.startSize = 0.04f;
    dust.coneAngle = 25.0f;
    dust.shapeRadius = 0.8f;
    dust.startColor = {0.5f, 0.45f, 0.4f, 0.35f};
    dust.endColor = {0.3f, 0.28f, 0.25f, 0};
    SceneObject& streaks = b.Node("WindStreaks", &emitter.GetTransform());
    // Hung under the dust emitter, so it follows when the emitter is moved or turned. Wind is
    // handed the dust system alone.
    ParticleSystem& streak = streaks.AddComponent<ParticleSystem>();
    streak.seed = 0xD058;
    streak.playOnAwake = false;
    streak.emissionRate = 12.0f;
    streak.startLifetime = 0.9f;
    streak.startSpeed = 5.0f;
    streak.startSize = 0.12f;
    streak.startColor = {0.2f, 0.22f, 0.26f, 0.25f};
    streak.endColor = {0.2f, 0.22f, 0.26f, 0};
    AudioSource& howl = wind.AddComponent<AudioSource>();
    howl.clip = assets.gust;
    howl.playOnAwake = false;
    howl.volume = t.windVolume;
    // The draught that never stops: a quiet bed all round the listener, under every room.
    SceneObject& draught = b.Node("Draught", &wind.GetTransform());
    AudioSource& bed = draught.AddComponent<AudioSource>();
    bed.clip = assets.draught;
    bed.loop = true;
    bed.volume = t.draughtVolume;

    Wind& gusts = wind.AddComponent<Wind>();
    // The list is moved, not copied, so zones must not be used after this line.
    gusts.windZones = std::move(zones);
    gusts.windEmmiter = &dust;
    for (int i = 0; i < 4; ++i) {
        Torch& torch = *b.torches[i];
        gusts.affectedPS.push_back(torch.myParticles);
        gusts.affectedLF.emplace_back(torch.myLight.Get());
        gusts.affectedTorches.emplace_back(&torch);
        gusts.windPivots.emplace_back(tunnels[i].windPivot);
        gusts.emmiterPivots.emplace_back(tunnels[i].emmiterPivot);
    }
    gusts.myAudio = &howl;
    b.wind = &gusts;
    b.game.wind = &gusts;
}

}  // namespace gk::content
