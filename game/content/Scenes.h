#pragma once
// The scenes of the build, by index: 0 loader, 1 menu, 2 night.

namespace gk {

class SceneManager;

class Engine;

void RegisterScenes(SceneManager& scenes);
// The objects that live for the whole run, made as the loader makes them: the progress (which
// loads the saved record at once), the lifecycle steps and the reward gate.
void CreateAppLifetimeObjects(Engine& engine);

}  // namespace gk
