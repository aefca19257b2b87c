/*
 * Adds the menu, settings, games service and device fields to a state line. Each function writes
 * into a JSON object its caller has already opened, and only reads the game. Where the source of
 * the fields is absent, the function leaves them out, except that the games service's field then
 * says "none".
 */
#include "app/MenuState.h"

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/progress/PlayerPreferences.h"
#include "game/progress/PlayerSettings.h"
#include "game/shell/LocalGamesService.h"
#include "game/shell/Menu.h"

namespace gk {

void WriteMenuFields(const Engine& engine, JsonWriter& json) {
    const Menu* menu = engine.scene.FindObjectOfType<Menu>();
    if (!menu) return;
    // Consent is not a screen of its own: the menu stays on main beneath it, so any other screen
    // is reported under its own name.
    const bool consent = menu->IsConsentShown() && menu->currentScreen == Menu::Screens::main;
    json.Value("screen", consent ? std::string_view("consent") : ScreenName(menu->currentScreen));
}

void WriteSettingsFields(JsonWriter& json) {
    const PlayerSettings* settings = PlayerSettings::Instance();
    if (!settings) return;
    json.BeginObject("settings");
    json.Value("masterVolume", settings->masterVolume);
    json.Value("musicVolume", settings->musicVolume);
    json.Value("effectsVolume", settings->effectsVolume);
    json.Value("brightness", settings->brightness);
    json.Value("language", settings->CurrentLanguage());
    json.Value("quality", QualityName(settings->quality));
    const PlayerPreferences* prefs = PlayerPreferences::Instance();
    // Kept with the preferences, not the settings; false while there are none.
    json.Value("reducedFlashes", prefs && prefs->reducedFlashes);
    json.Value("vibration", settings->vibration);
    json.Value("captions", settings->captions);
    json.Value("storyIntro", settings->storyIntro);
    json.BeginArray("languages");
    for (const std::string& code : PlayerSettings::Languages()) json.Element(code);
    json.EndArray();
    json.EndObject();
}

void WriteGamesServiceFields(const LocalGamesService* service, JsonWriter& json) {
    // The service is null until App::Start has made it.
    const GamesServiceScreen* shown = service ? service->ShownScreen() : nullptr;
    json.Value("gamesServiceScreen", shown ? ScreenName(shown->kind) : std::string_view("none"));
}

void WriteDeviceFields(const Engine& engine, JsonWriter& json) {
    // On another platform both arrays are missing, not empty, so "nothing recorded" differs from
    // "not a headless run".
    const auto* headless = dynamic_cast<const HeadlessPlatform*>(&engine.GetPlatform());
    if (!headless) return;
    json.BeginArray("openedURLs");
    for (const std::string& url : headless->OpenedURLs()) json.Element(std::string_view(url));
    json.EndArray();
    json.BeginArray("vibrations");
    for (float seconds : headless->Vibrations()) json.Element(seconds);
    json.EndArray();
}

}  // namespace gk
