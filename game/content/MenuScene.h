#pragma once
// The main menu (scene 1), built by code: a torchlit mine gallery with its wind behind the
// screens (main, settings, help, the quit popup), the first start's consent window, the story
// intro, the loading screen and the faders, with the menu's controls bound where they are made.
// And the loader (scene 0): the game's name over a flame that never stands still.

#include "engine/core/Engine.h"
#include "game/content/MenuSceneTuning.h"

namespace gk {

class Menu;

namespace content {

// Builds the menu into the engine's loaded scene (inside one BeginBuild/EndBuild) and returns
// its Menu. The settings (and the progress) live for the whole run and are made by the loader.
Menu& BuildMenuScene(Engine& engine, const MenuSceneTuning& tuning = {});
// The loader's picture: the run's own objects are made apart (CreateAppLifetimeObjects).
void BuildLoaderScreen(Engine& engine);

}  // namespace content
}  // namespace gk
