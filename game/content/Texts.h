#pragma once
// Every user-facing text of the game, one table per language.

#include <string_view>

namespace gk {

class Localization;

// Puts the game's languages into the table (English first: the fallback for missing terms).
void RegisterTexts(Localization& localization);

// Registers the texts and picks the language: the saved choice, else the device's, else English.
void StartLocalization(Localization& localization, std::string_view savedLanguage,
                       std::string_view deviceLocale);

}  // namespace gk
