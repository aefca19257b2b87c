#pragma once
// The scenes of the build, by index: 0 loader, 1 menu, 2 night, 10 the renderer's showcase.

#include <optional>
#include <string>
#include <string_view>

namespace gk {

class SceneManager;

void RegisterScenes(SceneManager& scenes);

// The build index of a scene that can be started by name from the command line ("showcase").
[[nodiscard]] std::optional<int> StartableSceneIndex(std::string_view name);
// Their names, for messages: "showcase".
[[nodiscard]] std::string StartableSceneNames();

}  // namespace gk
