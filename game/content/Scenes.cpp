#include "game/content/Scenes.h"

#include "engine/core/Engine.h"
#include "game/content/NightScene.h"

namespace gk {

void RegisterScenes(SceneManager& scenes) {
    // The loader is empty until the app-lifetime objects exist.
    scenes.Register(0, "Loader", [](Engine&) {});
    scenes.Register(2, "Night", [](Engine& engine) { content::BuildNightScene(engine); });
}

}  // namespace gk
