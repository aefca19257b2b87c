#include "game/content/NightScene.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderSettings.h"
#include "game/content/Icons.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/content/NightSceneThreats.h"
#include "game/night/Game.h"
#include "game/progress/PlayerSettings.h"

namespace gk::content {

Game& BuildNightScene(Engine& engine, const NightSceneTuning& tuning) {
    engine.BeginBuild();
    SceneObject& look = engine.CreateObject("NightLook");
    SceneRenderSettings& renderSettings = look.AddComponent<SceneRenderSettings>();
    RenderSettings& settings = renderSettings.settings;
    settings.fog = true;
    settings.fogColor = tuning.fogColor;
    settings.fogStartDistance = tuning.fogStartDistance;
    settings.fogEndDistance = tuning.fogEndDistance;
    settings.ambientLight = tuning.ambientLight;

    // The night controller: every part of the scene is joined to it as it is made.
    SceneObject& controller = engine.CreateObject("GameController");
    controller.tag = std::string(NightLink::kTag);
    Game& game = controller.AddComponent<Game>();
    game.renderSettings = &renderSettings;
    NightBuilder builder(engine, tuning, game);

    BuildCamera(builder);
    BuildHub(builder);
    const std::array<TunnelPlaces, 4> tunnels = BuildTunnels(builder);
    BuildCameraPoints(builder, tunnels);
    BuildVentRoom(builder);
    BuildDig(builder);
    BuildRockFace(builder);
    BuildPickAxe(builder);
    BuildBomb(builder);
    BuildWind(builder, tunnels);
    BuildHud(builder);
    BuildThreats(builder);
    BuildCaptions(builder);
    game.sceneryTemplates = {Scenery(builder.m, tuning, 0), Scenery(builder.m, tuning, 1)};
    builder.MergeStaticRooms();

    // Every sound of the night goes through one mix, which the night mutes and unmutes, under the
    // player's master and effects volumes.
    game.audioMixer = std::make_shared<AudioMixer>(
        std::vector<std::string>{"volume", std::string(PlayerSettings::kMasterVolume),
                                 std::string(PlayerSettings::kEffectsVolume)});
    if (PlayerSettings* settings = PlayerSettings::Instance()) settings->Mix(game.audioMixer);
    for (const auto& object : engine.scene.Objects()) {
        for (AudioSource* source : object->GetComponents<AudioSource>())
            source->mixer = game.audioMixer;
    }
    // The HUD's icons are painted on their first draw, so headless nights never pay for them.
    if (Renderer* renderer = engine.GetSystem<Renderer>()) Icons::Register(*renderer);
    engine.EndBuild();
    return game;
}

NightBuilder::NightBuilder(Engine& engine, const NightSceneTuning& tuning, Game& game)
    : MineBuilder(engine, tuning), game(game) {
    m = MakeMineMaterials(tuning);
}

}  // namespace gk::content
