#include "game/content/NightScene.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SceneRenderSettings.h"
#include "game/content/NightSceneBuild.h"

namespace gk::content {

NightSceneRefs BuildNightScene(Engine& engine, const NightSceneTuning& tuning) {
    NightSceneRefs refs;
    engine.BeginBuild();
    NightBuilder builder(engine, tuning, refs);

    SceneObject& look = engine.CreateObject("NightLook");
    refs.renderSettings = &look.AddComponent<SceneRenderSettings>();
    RenderSettings& settings = refs.renderSettings->settings;
    settings.fog = true;
    settings.fogColor = tuning.fogColor;
    settings.fogStartDistance = tuning.fogStartDistance;
    settings.fogEndDistance = tuning.fogEndDistance;
    settings.ambientLight = tuning.ambientLight;

    // Every sound of the night goes through one mix, which the night mutes and unmutes.
    refs.audioMixer = std::make_shared<AudioMixer>();

    SceneObject& controller = engine.CreateObject("GameController");
    controller.tag = "GameController";
    refs.gameController = &controller;

    BuildMine(builder);
    BuildHud(builder);
    for (const auto& object : engine.scene.Objects()) {
        for (AudioSource* source : object->GetComponents<AudioSource>()) source->mixer = refs.audioMixer;
    }
    WireNightComponents(engine, refs, tuning);
    engine.EndBuild();
    return refs;
}

void WireNightComponents(Engine& engine, NightSceneRefs& refs, const NightSceneTuning&) {
    // The night controller (Game) goes on refs.gameController and takes the parts above as its
    // fields; it picks the night's tunnel scenery from refs.sceneryTemplates. Until it is in the
    // game, the first scenery stands in the hub so the night looks dressed.
    engine.Instantiate(refs.sceneryTemplates.front());
    // Torch and LightFlicker go on each refs.torches[i].root and .light's object; FanMachine on
    // refs.fanMachine (rotors fan1, fan2, sources fanLoopAudio, fanClickAudio, sparks); Wind on
    // refs.wind (zones windZones, emitter windEmmiter, pivots per torch, fader windFader);
    // CameraTransitions on the main camera with the views; the intro on refs.intro.
}

}  // namespace gk::content
