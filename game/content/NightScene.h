#pragma once
// The night (scene 2), built by code: the hub with the four torch tunnels, the vent room with its
// engine and fans, the dig tunnel, the camera and its room views, the HUD and its screens, and
// the intro, with every component of the night attached and wired where its object is made, and
// the controls bound to the night's handlers.

#include "engine/core/Engine.h"
#include "game/content/NightSceneTuning.h"

namespace gk {

class Game;

namespace content {

// Builds the whole scene into the engine's loaded scene (inside one BeginBuild/EndBuild) and
// returns its night controller.
Game& BuildNightScene(Engine& engine, const NightSceneTuning& tuning = {});

}  // namespace content
}  // namespace gk
