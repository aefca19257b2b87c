#pragma once
// Localisation: every user-facing text is a term looked up in the current language's table.
// A translation may hold named placeholders, "{NUMBER}", filled from a label's parameters.
// Labels (LocalizedText) show their term's translation and show it again whenever the language
// or one of their parameters changes. A term missing from the current language falls back to
// the default language (English); missing there too, the label shows the term itself.
//
// The language on first start is the device's when the game has it, otherwise English; later
// starts keep the one the player chose (the caller passes the saved choice).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace gk {

using Parameters = std::map<std::string, std::string, std::less<>>;

class Localization {
public:
    static constexpr std::string_view kDefaultLanguage = "en";

    // The game's one table of languages.
    static Localization& Instance();

    // Adds (or replaces) a language: its code ("de"), its own name ("Deutsch") and its terms.
    void AddLanguage(std::string code, std::string name,
                     std::map<std::string, std::string, std::less<>> terms);
    [[nodiscard]] bool HasLanguage(std::string_view code) const;
    [[nodiscard]] std::vector<std::string> LanguageCodes() const;
    [[nodiscard]] std::optional<std::string> LanguageName(std::string_view code) const;
    // The terms a language has, in order; empty for an unknown language.
    [[nodiscard]] std::vector<std::string> Terms(std::string_view code) const;
    // Removes every language and listener and goes back to the default language.
    void Clear();

    [[nodiscard]] const std::string& CurrentLanguage() const { return current; }
    // Switches to a known language and tells every listener; false (and no change) when unknown.
    bool SetLanguage(std::string_view code);
    // The saved choice when it is known, else the device's language when the game has it,
    // else the default; sets it and returns it.
    std::string ChooseStartLanguage(std::string_view savedLanguage, std::string_view deviceLocale);

    // The term in the current language (or the default one); none when neither has it.
    [[nodiscard]] std::optional<std::string> GetTranslation(std::string_view term) const;
    // The translation with its placeholders filled; the term itself when it has none.
    [[nodiscard]] std::string Translate(std::string_view term,
                                        const Parameters& parameters = {}) const;

    // Called after every change of language. The id removes it again.
    int AddLanguageListener(std::function<void()> listener);
    void RemoveLanguageListener(int id);

    // "{NAME}" replaced by the parameter NAME wherever it has one; other braces stay as written.
    [[nodiscard]] static std::string ApplyParameters(std::string_view text,
                                                     const Parameters& parameters);
    // The language code of a locale name: "de_DE.UTF-8" and "de-AT" give "de"; "C", "POSIX"
    // and empty give "".
    [[nodiscard]] static std::string LanguageOfLocale(std::string_view locale);

private:
    struct Language {
        std::string code;
        std::string name;
        std::map<std::string, std::string, std::less<>> terms;
    };
    [[nodiscard]] const Language* Find(std::string_view code) const;

    std::vector<Language> languages;
    std::string current{kDefaultLanguage};
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

// A label's localisation: the term, its parameters, and the translation put into the Text on
// the same object whenever the label is enabled, its term or a parameter changes, or the
// language changes.
class LocalizedText : public Component {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string term) : term(std::move(term)) {}
    ~LocalizedText() override;

    [[nodiscard]] const std::string& Term() const { return term; }
    void SetTerm(std::string value);
    // Sets a named parameter ("NUMBER"); re-localises at once unless told not to.
    void SetParameterValue(std::string_view name, std::string value, bool localize = true);
    [[nodiscard]] std::optional<std::string> GetParameterValue(std::string_view name) const;
    [[nodiscard]] const Parameters& GetParameters() const { return parameters; }

    // Puts the current translation into the label's Text.
    void OnLocalize();
    // The text of the last localisation.
    [[nodiscard]] const std::string& Localized() const { return localized; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term;
    Parameters parameters;
    std::string localized;
    int listener = 0;
};

}  // namespace gk
