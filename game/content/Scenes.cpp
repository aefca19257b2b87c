#include "game/content/Scenes.h"

#include "engine/core/Engine.h"

namespace gk {

void RegisterScenes(SceneManager& scenes) {
    // The loader is empty until the app-lifetime objects exist.
    scenes.Register(0, "Loader", [](Engine&) {});
}

}  // namespace gk
