#pragma once
// The scenes of the build, by index: 0 loader, 1 menu, 2 night.

namespace gk {

class SceneManager;

void RegisterScenes(SceneManager& scenes);

}  // namespace gk
