#pragma once
// The scenes of the build, by index: 0 loader, 1 menu, 2 night, 10 the renderer's showcase.

#include <optional>
#include <string>
#include <string_view>

namespace gk {

class SceneManager;

class Engine;

void RegisterScenes(SceneManager& scenes);
// The objects that live for the whole run, made as the loader makes them: the progress (which
// loads the saved record at once), the player's settings, the lifecycle steps and the reward gate.
void CreateAppLifetimeObjects(Engine& engine);

// The build index of a scene that can be started by name from the command line ("showcase").
[[nodiscard]] std::optional<int> StartableSceneIndex(std::string_view name);
// Their names, for messages: "showcase".
[[nodiscard]] std::string StartableSceneNames();

}  // namespace gk
