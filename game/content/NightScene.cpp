#include "game/content/NightScene.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/ui/Button.h"
#include "game/content/Icons.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/machinery/EngineSound.h"
#include "game/machinery/FanMachine.h"
#include "game/machinery/Wind.h"
#include "game/machinery/WindzoneController.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/presentation/IntroAnimation.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/threats/LightFlicker.h"
#include "game/threats/SmoothShake.h"
#include "game/threats/Torch.h"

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
    // The HUD's icons are painted on their first draw, so headless nights never pay for them.
    if (Renderer* renderer = Renderer::Of(engine)) Icons::Register(*renderer);
    for (const auto& object : engine.scene.Objects()) {
        for (AudioSource* source : object->GetComponents<AudioSource>())
            source->mixer = refs.audioMixer;
    }
    WireNightComponents(engine, refs, tuning);
    engine.EndBuild();
    return refs;
}

namespace {

// A warning icon pulses and shakes while it shows.
void MakeWarning(UiImage* image, const NightSceneTuning& t) {
    if (!image) return;
    SceneObject& object = image->GetGameObject();
    ScalePulseUIObject& pulse = object.AddComponent<ScalePulseUIObject>();
    pulse.pulseDuration = t.warningPulseDuration;
    pulse.minScaleFactor = 1.0f;
    pulse.maxScaleFactor = t.warningPulseScale;
    SmoothShake& shake = object.AddComponent<SmoothShake>();
    shake.scalePulse = &pulse;
    shake.minScaleFactor = 1.0f;
    shake.maxScaleFactor = t.warningPulseScale;
}

std::vector<Handle<UiImage>> Handles(const std::vector<UiImage*>& images) {
    return {images.begin(), images.end()};
}

}  // namespace

void WireNightComponents(Engine& engine, NightSceneRefs& refs, const NightSceneTuning& t) {
    (void)engine;
    Game& game = refs.gameController->AddComponent<Game>();
    refs.game = &game;

    // The torches and their flickering lights.
    std::array<Torch*, 4> torches{};
    std::array<LightFlicker*, 4> flickers{};
    const NightAssets& assets = NightAssets::Get(t);
    for (int i = 0; i < 4; ++i) {
        NightTorchParts& parts = refs.torches[i];
        LightFlicker& flicker = parts.light->GetGameObject().AddComponent<LightFlicker>();
        flicker.originalIntensity = t.torchIntensity;
        flicker.amplitude = t.flickerAmplitude;
        flicker.frequency = t.flickerFrequency * (1.0f + 0.13f * i);
        flicker.phase = 0.37f * i;
        flicker.baseValue = t.flickerBaseValue;
        flickers[i] = &flicker;
        Torch& torch = parts.root->AddComponent<Torch>();
        torch.myID = i + 1;
        torch.fireIgnite = assets.fireIgnites[i % assets.fireIgnites.size()];
        torch.fireExtinguish = assets.fireExtinguishes[i % assets.fireExtinguishes.size()];
        torch.myLight = &flicker;
        torch.myParticles = parts.flame;
        torch.myParticlesSmoke = parts.smoke;
        torch.myParticlesIgnite = parts.ignite;
        torch._canvasBarGroup = parts.canvasBarGroup;
        torch.fuelSegments = Handles(parts.fuelSegments);
        torch.uiPivot = parts.uiPivot;
        torch.myAudio = parts.fireAudio;
        torches[i] = &torch;
    }
    game.torch1 = torches[0];
    game.torch2 = torches[1];
    game.torch3 = torches[2];
    game.torch4 = torches[3];

    // The fans and the engine's sounds.
    FanMachine& fans = refs.fanMachine->AddComponent<FanMachine>();
    fans.fan1 = refs.fan1;
    fans.fan2 = refs.fan2;
    fans.fanStartClip = assets.fanStart;
    fans.fanStopClip = assets.fanStop;
    fans.fanOverloadClip = assets.overload;
    refs.fanLoopAudio->clip = assets.fanHum;
    fans.myLoopAudio = refs.fanLoopAudio;
    fans.myClickAudio = refs.fanClickAudio;
    fans.mySparkParticleSystem = refs.sparks;
    fans.myAudio = refs.engineAudio;
    refs.engineAudio->clip = assets.engineCrank;
    refs.engineAudio->loop = true;
    refs.engineWhineAudio->clip = assets.engineWhine;
    EngineSound& engineSound = refs.engineAudio->GetGameObject().AddComponent<EngineSound>();
    engineSound.crankAudio = refs.engineAudio;
    engineSound.whineAudio = refs.engineWhineAudio;
    engineSound.whineVolume = t.engineWhineVolume;
    engineSound.game = &game;
    game.fanMachine = &fans;

    // The gusts: a zone per tunnel, blowing from its far end.
    for (SceneObject* zone : refs.windZones) {
        WindzoneController& controller = zone->AddComponent<WindzoneController>();
        controller.radius = t.windRadius;
        controller.windMain = t.windMain;
        controller.windTurbulence = t.windTurbulence;
    }
    Wind& wind = refs.wind->AddComponent<Wind>();
    wind.windZones = {refs.windZones.begin(), refs.windZones.end()};
    wind.windEmmiter = refs.windEmmiter;
    for (int i = 0; i < 4; ++i) {
        wind.affectedPS.emplace_back(refs.torches[i].flame);
        wind.affectedLF.emplace_back(flickers[i]);
        wind.affectedTorches.emplace_back(torches[i]);
        wind.windPivots.emplace_back(refs.torches[i].windPivot);
        wind.emmiterPivots.emplace_back(refs.torches[i].emmiterPivot);
    }
    wind.fader = refs.windFader;
    refs.windAudio->clip = assets.gust;
    refs.draughtAudio->clip = assets.draught;
    wind.myAudio = refs.windAudio;
    game.wind = &wind;

    // The camera mover and its room views.
    CameraTransitions& camera = refs.mainCamera->GetGameObject().AddComponent<CameraTransitions>();
    camera.tunnels = refs.viewTunnels;
    camera.tunnel1 = refs.viewTunnel[0];
    camera.tunnel2 = refs.viewTunnel[1];
    camera.tunnel3 = refs.viewTunnel[2];
    camera.tunnel4 = refs.viewTunnel[3];
    camera.ventMachine = refs.viewVentMachine;
    camera.dig = refs.viewDig;
    camera.digPoints = {refs.digPoints.begin(), refs.digPoints.end()};
    camera.digExplodedPoints = {refs.digExplodedPoints.begin(), refs.digExplodedPoints.end()};
    camera.mainCamera = refs.mainCamera;
    game.cameraTransitions = &camera;

    // The intro: the camera held at its start pose, the hands lowered out of view.
    IntroAnimation& intro = refs.intro->AddComponent<IntroAnimation>();
    intro.cameraStartPivot = refs.cameraStartPivot;
    intro.introHandsPivot = refs.introHands;
    intro.introAudio = refs.introAudio;
    intro.cameraTransform = refs.mainCamera;

    // The night controller's scene references.
    game.audioMixer = refs.audioMixer;
    game.renderSettings = refs.renderSettings;
    game.fader = refs.fader;
    game.mainGUI = refs.mainGUI;
    game.tunnelsRoomGUI = refs.tunnelsRoomGUI;
    game.tunnelRoomGUI = refs.tunnelRoomGUI;
    game.ventRoomGUI = refs.ventRoomGUI;
    game.digRoomGUI = refs.digRoomGUI;
    game.gameOverGUI = refs.gameOverGUI;
    game.victoryGUI = refs.victoryGUI;
    game.pauseGUI = refs.pauseGUI;
    game.helpGUI = refs.helpGUI;
    game.introGUI = refs.introGUI;
    game.buttonAddFuel = refs.buttonAddFuel;
    game.buttonScare = refs.buttonScare;
    game.digHint = refs.digHint;
    game.addFuelHintCanvas = refs.addFuelHintCanvas;
    game.escape = refs.escape;
    game.escapeNumber = refs.escapeNumber;
    game.escapeNumberNext = refs.escapeNumberNext;
    game.nightLabel = refs.nightLabel;
    game.scareLabel = refs.scareLabel;
    game.bombTimerLabel = refs.bombTimerLabel;
    game.ventOverloaded = refs.ventOverloaded;
    game.introEscapeParams = refs.introEscapeParams;
    game.victoryImage = refs.victoryImage;
    game.escapeNum1 = refs.escapeNum1;
    game.escapeNum2 = refs.escapeNum2;
    game.faderImage = refs.faderImage;
    for (auto* list : {&refs.ventYellowWarning, &refs.ventRedWarning, &refs.digRedWarning,
                       &refs.digYellowWarning}) {
        for (UiImage* image : *list) MakeWarning(image, t);
    }
    for (UiImage* image : refs.digBackWarnings) MakeWarning(image, t);
    game.ventYellowWarning = Handles(refs.ventYellowWarning);
    game.ventRedWarning = Handles(refs.ventRedWarning);
    game.digRedWarning = Handles(refs.digRedWarning);
    game.digYellowWarning = Handles(refs.digYellowWarning);
    for (int i = 0; i < 4; ++i) game.tunnelYellowWarnings[i] = refs.tunnelYellowWarnings[i];
    game.digBackWarnings = {refs.digBackWarnings[0], refs.digBackWarnings[1]};
    ScalePulseUIObject& bombPulse =
        refs.bombImage->GetGameObject().AddComponent<ScalePulseUIObject>();
    bombPulse.pulseDuration = t.warningPulseDuration;
    bombPulse.maxScaleFactor = t.warningPulseScale;
    SmoothShake& bombShake = refs.bombImage->GetGameObject().AddComponent<SmoothShake>();
    bombShake.scalePulse = &bombPulse;
    game.bombImageShake = &bombShake;
    game.bombImageScale = &bombPulse;
    ScalePulseUIObject& fuelPulse = refs.buttonAddFuel->AddComponent<ScalePulseUIObject>();
    fuelPulse.pulseDuration = t.warningPulseDuration;
    fuelPulse.maxScaleFactor = t.warningPulseScale;
    game.fuelScale = &fuelPulse;
    game.tunnelTransform = refs.tunnelTransform;
    game.tunnelExplodedTransform = refs.tunnelExplodedTransform;
    game.ventStartButton = refs.ventStartButton;
    game.tunnelButtonColliders = refs.tunnelButtonColliders;
    game.ventButtonColliders = refs.ventButtonColliders;
    game.escapeTorch = refs.escapeTorch;
    game.debris = {refs.debris.begin(), refs.debris.end()};
    game.hands = refs.hands;
    game.avalancheGround = {refs.avalancheGround.begin(), refs.avalancheGround.end()};
    game.avalancheGroundUp = refs.avalancheGroundUp;
    game.avalancheBlocks = {refs.avalancheBlocks.begin(), refs.avalancheBlocks.end()};
    game.fuelSegments = Handles(refs.fuelSegments);
    game.oxygenSegmentsParent = refs.oxygenSegmentsParent;
    game.oxygenSegments = {refs.oxygenSegments.begin(), refs.oxygenSegments.end()};
    game.powerSegments = {refs.powerSegments.begin(), refs.powerSegments.end()};
    game.sceneryTemplates = refs.sceneryTemplates;

    // The controls' handlers.
    Game* g = &game;
    refs.buttonPause->onClick.AddListener([g] { g->OnClickButtonPause(); });
    refs.buttonHelp->onClick.AddListener([g] { g->OnClickButtonHelp(); });
    refs.buttonResume->onClick.AddListener([g] { g->OnClickButtonResume(); });
    refs.buttonQuit->onClick.AddListener([g] { g->OnClickButtonQuit(); });
    refs.buttonBackHelp->onClick.AddListener([g] { g->OnClickButtonBackHelp(); });
    refs.buttonVentRoom->onClick.AddListener([g] { g->OnClickButtonVentRoom(); });
    refs.buttonDigRoom->onClick.AddListener([g] { g->OnClickButtonDigRoom(); });
    for (Button* back : refs.buttonTunnelsRoom)
        back->onClick.AddListener([g] { g->OnClickButtonTunnelsRoom(); });
    refs.buttonScareControl->onClick.AddListener([g] { g->OnClickButtonScare(); });
    refs.buttonAddFuelControl->onPress.AddListener([g] { g->OnPressAddTorchFuel(); });
    refs.buttonAddFuelControl->onRelease.AddListener([g] { g->OnReleaseAddTorchFuel(); });
}

}  // namespace gk::content
