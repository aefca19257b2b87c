#pragma once
// Every user-facing text of the game, one table per language.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace gk {

class Localization;

// The menu's, the loader's, the games service screens' and the captions' terms in a language
// ("en", "es", "de"; English for another).
[[nodiscard]] std::map<std::string, std::string, std::less<>> MenuTerms(std::string_view language);

// Puts the game's languages into the table (English first: the fallback for missing terms).
void RegisterTexts(Localization& localization);

// Registers the texts and picks the language: the saved choice, else the device's, else English.
void StartLocalization(Localization& localization, std::string_view savedLanguage,
                       std::string_view deviceLocale);

}  // namespace gk
