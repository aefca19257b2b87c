#pragma once
// The menu, the settings and what the game asked of the device, as the automation sees them on a
// state line.

#include "engine/core/Json.h"

namespace gk {

class Engine;
class LocalGamesService;

// "screen": the menu's screen ("main", "options", "help", "quitpopup", "intro", or "consent"
// while the first start's consent window is up); nothing when no menu is loaded.
void WriteMenuFields(const Engine& engine, JsonWriter& json);
// "settings": every setting of the run and "languages", the languages offered.
void WriteSettingsFields(JsonWriter& json);
// "gamesServiceScreen": "achievements", "leaderboard" or "none".
void WriteGamesServiceFields(const LocalGamesService* service, JsonWriter& json);
// A headless run's records: "openedURLs" (every link opened, in order) and "vibrations" (the
// seconds of each buzz).
void WriteDeviceFields(const Engine& engine, JsonWriter& json);

}  // namespace gk
