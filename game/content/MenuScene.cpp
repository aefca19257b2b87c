/*
 * Builds the menu scene inside one BeginBuild and EndBuild: fog and light, camera and listener,
 * then the Menu object with its mixers and two sources. One MenuBuilder carries the engine, the
 * tuning and the Menu through the four builders, which leave their results in it and in the Menu.
 * Their order matters: the screens look for a wind already in the Menu, and lay down the layers
 * that the settings screen and the intro then fill. Sources are routed to the mixers last, when
 * every builder has made its own.
 */
#include "game/content/MenuScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Texture.h"
#include "game/content/MenuAssets.h"
#include "game/content/MenuSceneBuild.h"
#include "game/progress/PlayerSettings.h"
#include "game/shell/Menu.h"

namespace gk::content {

// Tuning and menu are kept by reference, so both must outlive the builder. A tuning defaulted at
// the call lives until BuildMenuScene returns, which covers the local builder there.
MenuBuilder::MenuBuilder(Engine& engine, const MenuSceneTuning& tuning, Menu& menu)
    : MineBuilder(engine, tuning.mine),
      mt(tuning),
      menu(menu),
      ui(engine, UiInk{tuning.ink, tuning.dim, tuning.lit}) {
    m = MakeMineMaterials(tuning.mine);
}

Menu& BuildMenuScene(Engine& engine, const MenuSceneTuning& tuning) {
    const MenuAssets& assets = MenuAssets::Get();
    engine.BeginBuild();
    SceneObject& look = engine.CreateObject("MenuLook");
    RenderSettings& settings = look.AddComponent<SceneRenderSettings>().settings;
    settings.fog = true;
    settings.fogColor = tuning.mine.fogColor;
    settings.fogStartDistance = tuning.fogStartDistance;
    settings.fogEndDistance = tuning.fogEndDistance;
    settings.ambientLight = tuning.ambientLight;

    SceneObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.GetTransform().SetPosition(tuning.cameraAt);
    cam.GetTransform().LookAt(tuning.cameraLookAt);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = tuning.cameraFieldOfView;
    camera.nearClipPlane = tuning.mine.cameraNear;
    camera.farClipPlane = tuning.mine.cameraFar;
    // The same colour as the fog, so geometry lost in the fog meets the empty background without a
    // visible edge.
    camera.backgroundColor = tuning.mine.fogColor;
    cam.AddComponent<AudioListener>();

    // The menu's object: its music on its own source, its one-shots on another.
    SceneObject& object = engine.CreateObject("Menu");
    Menu& menu = object.AddComponent<Menu>();
    MenuBuilder b(engine, tuning, menu);
    b.settings = PlayerSettings::Instance();
    // Made first because the next two mixers take it as their parent.
    menu.audioMixer = std::make_shared<AudioMixer>(
        std::vector<std::string>{"volume", std::string(PlayerSettings::kMasterVolume)});
    b.musicMix = std::make_shared<AudioMixer>(
        std::vector<std::string>{std::string(PlayerSettings::kMusicVolume)}, menu.audioMixer);
    b.effectsMix = std::make_shared<AudioMixer>(
        std::vector<std::string>{std::string(PlayerSettings::kEffectsVolume)}, menu.audioMixer);
    AudioSource& music = object.AddComponent<AudioSource>();
    music.clip = assets.music;
    music.loop = true;
    music.volume = tuning.musicVolume;
    AudioSource& effects = object.AddComponent<AudioSource>();
    effects.playOnAwake = false;
    menu.myEffectsAudio = &effects;

    BuildGallery(b);
    BuildMenuScreens(b);
    BuildSettingsScreen(b);
    BuildStoryIntro(b);

    // The music to the music's volume, everything else to the effects'.
    for (const auto& made : engine.scene.Objects()) {
        // The Menu object carries two sources, so they are told apart by address and not by
        // object. A source added to the scene after this loop gets no mixer from it.
        for (AudioSource* source : made->GetComponents<AudioSource>())
            source->mixer = source == &music ? b.musicMix : b.effectsMix;
    }
    if (b.settings) {
        for (const auto& mix : {menu.audioMixer, b.musicMix, b.effectsMix}) b.settings->Mix(mix);
    }
    // Its pictures were painted ahead; the renderer takes them as they are.
    if (Renderer* renderer = engine.GetSystem<Renderer>()) {
        for (const auto& [name, image] : assets.sprites) {
            // A sprite the renderer already has is kept, so no second texture is made for it.
            if (renderer->IsSpriteMade(name)) continue;
            auto texture = std::make_shared<Texture>(image);
            // Set before the move below, which leaves this pointer empty.
            texture->wrapMode = WrapMode::Clamp;
            renderer->SetSprite(name, std::move(texture));
        }
    }
    engine.EndBuild();
    return menu;
}

}  // namespace gk::content
