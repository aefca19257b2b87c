#pragma once
// The local games service's own screens, laid out with the engine's UI over whatever scene is
// loaded: the achievements, each with its progress (steps of an incremental one, or unlocked),
// in the game's order, and the leaderboard of nights won with the player's best.

namespace gk {
class GamesServiceScreen;
class LocalGamesService;
}  // namespace gk

namespace gk::content {

void BuildGamesServiceScreen(GamesServiceScreen& screen, const LocalGamesService& service);

}  // namespace gk::content
