#include "game/content/Scenes.h"

#include <array>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/content/MenuAssets.h"
#include "game/content/MenuIcons.h"
#include "game/content/MenuScene.h"
#include "game/content/NightRecords.h"
#include "game/content/NightScene.h"
#include "game/content/ShowcaseScene.h"
#include "game/progress/PlayerPreferences.h"
#include "game/progress/PlayerSettings.h"
#include "game/shell/AdsController.h"
#include "game/shell/GamePreferences.h"
#include "game/shell/Loader.h"

namespace gk {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 1> kStartable{
    {{"showcase", kShowcaseSceneIndex}}};

}  // namespace

void CreateAppLifetimeObjects(Engine& engine) {
    SceneObject& prefs = engine.CreateObject("PlayerPreferences");
    prefs.tag = PlayerPreferences::kTag;
    prefs.AddComponent<PlayerPreferences>().NightsSettings = content::NightRecords();
    engine.CreateObject("PlayerSettings").AddComponent<PlayerSettings>();
    engine.CreateObject("GamePreferences").AddComponent<GamePreferences>();
    engine.CreateObject("AdsController").AddComponent<AdsController>();
}

void RegisterScenes(SceneManager& scenes) {
    // The loader makes the objects that live for the whole run: the progress (which loads the
    // saved record at once), the settings, the lifecycle steps and the reward gate, shows the
    // game's name over a flame, and opens the menu, whose sounds and pictures are made on a
    // thread of their own while it waits.
    scenes.Register(0, "Loader", [](Engine& engine) {
        CreateAppLifetimeObjects(engine);
        engine.CreateObject("Loader").AddComponent<Loader>();
        if (Renderer* renderer = engine.GetSystem<Renderer>())
            content::MenuIcons::Register(*renderer);
        content::BuildLoaderScreen(engine);
    });
    scenes.Register(
        1, "Menu", [](Engine& engine) { content::BuildMenuScene(engine); },
        content::MenuAssets::Prepare);
    scenes.Register(2, "Night", [](Engine& engine) { content::BuildNightScene(engine); });
    scenes.Register(kShowcaseSceneIndex, "Showcase", BuildShowcaseScene);
}

std::optional<int> StartableSceneIndex(std::string_view name) {
    for (const auto& [known, index] : kStartable) {
        if (known == name) return index;
    }
    return std::nullopt;
}

std::string StartableSceneNames() {
    std::string names;
    for (const auto& [known, index] : kStartable)
        names += (names.empty() ? "" : ", ") + std::string(known);
    return names;
}

}  // namespace gk
