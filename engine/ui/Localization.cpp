/*
 * Looks up terms in per-language tables, fills in their placeholders and keeps labels up to date.
 * Localization holds the tables, the current code and a list of listeners. An enabled
 * LocalizedText registers itself there, and SetLanguage calls it back so that it translates its
 * term again and writes the result into its Text. Listeners capture the label's address, so a
 * label has to unregister before it goes away.
 */
#include "engine/ui/Localization.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace gk {

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

const Localization::Language* Localization::Find(std::string_view code) const {
    for (const Language& language : languages) {
        // Points into the languages vector, so it is good only until a language is added or the
        // tables are cleared.
        if (language.code == code) return &language;
    }
    return nullptr;
}

void Localization::AddLanguage(std::string code, std::string name,
                               std::map<std::string, std::string, std::less<>> terms) {
    // A known code is replaced in place and keeps its position in LanguageCodes. No listener is
    // called, so labels on screen keep their old text until they next localise.
    for (Language& language : languages) {
        if (language.code == code) {
            language.name = std::move(name);
            language.terms = std::move(terms);
            return;
        }
    }
    languages.push_back({std::move(code), std::move(name), std::move(terms)});
}

bool Localization::HasLanguage(std::string_view code) const {
    return Find(code) != nullptr;
}

std::vector<std::string> Localization::LanguageCodes() const {
    std::vector<std::string> codes;
    for (const Language& language : languages) codes.push_back(language.code);
    return codes;
}

std::optional<std::string> Localization::LanguageName(std::string_view code) const {
    const Language* language = Find(code);
    if (!language) return std::nullopt;
    return language->name;
}

std::vector<std::string> Localization::Terms(std::string_view code) const {
    std::vector<std::string> terms;
    if (const Language* language = Find(code)) {
        for (const auto& entry : language->terms) terms.push_back(entry.first);
    }
    return terms;
}

// nextListener is not reset, so an id handed out before the clear can never remove a listener
// added after it.
void Localization::Clear() {
    languages.clear();
    listeners.clear();
    current = std::string(kDefaultLanguage);
}

bool Localization::SetLanguage(std::string_view code) {
    if (!HasLanguage(code)) return false;
    // Choosing the current language again succeeds without calling the listeners.
    if (current == code) return true;
    // Must be set before the listeners run, since they translate through it.
    current = std::string(code);
    // A copy: a listener may add or remove listeners.
    const auto calling = listeners;
    for (const auto& [id, listener] : calling) listener();
    return true;
}

std::string Localization::ChooseStartLanguage(std::string_view savedLanguage,
                                              std::string_view deviceLocale) {
    std::string chosen(kDefaultLanguage);
    const std::string device = LanguageOfLocale(deviceLocale);
    if (!savedLanguage.empty() && HasLanguage(savedLanguage)) {
        chosen = std::string(savedLanguage);
    } else if (!device.empty() && HasLanguage(device)) {
        chosen = device;
    }
    // SetLanguage can fail here only for the default, because the other two choices were checked
    // against the tables above.
    if (!SetLanguage(chosen)) current = chosen;  // no tables yet: remember the default
    return chosen;
}

std::optional<std::string> Localization::GetTranslation(std::string_view term) const {
    // The current language is tried first, then the default. An empty translation counts as found
    // and does not fall back.
    for (const std::string_view code : {std::string_view(current), kDefaultLanguage}) {
        if (const Language* language = Find(code)) {
            if (const auto found = language->terms.find(term); found != language->terms.end())
                return found->second;
        }
    }
    return std::nullopt;
}

std::string Localization::Translate(std::string_view term, const Parameters& parameters) const {
    const std::optional<std::string> translation = GetTranslation(term);
    // The raw term is returned without filling in any braces it contains.
    if (!translation) return std::string(term);
    return ApplyParameters(*translation, parameters);
}

int Localization::AddLanguageListener(std::function<void()> listener) {
    // Ids start at 1 and are not reused, which leaves 0 free to mean not registered.
    const int id = nextListener++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageListener(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

// Scans once from left to right. Inserted values are not scanned again, so braces inside a
// parameter stay as they are. With NUMBER set to 5, "{A{NUMBER}" first yields the unknown name
// "A{NUMBER", keeps that brace, then finds NUMBER and gives "{A5".
std::string Localization::ApplyParameters(std::string_view text, const Parameters& parameters) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open + 1);
        // Without a closing brace no placeholder can follow, so the rest is copied as it stands
        // after the loop.
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (const auto found = parameters.find(name); found != parameters.end()) {
            out.append(found->second);
            at = close + 1;
        } else {
            out.push_back('{');  // not a parameter: keep the brace, look again after it
            at = open + 1;
        }
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

std::string Localization::LanguageOfLocale(std::string_view locale) {
    // With no separator, find_first_of returns npos and substr takes the whole name.
    const size_t end = locale.find_first_of("_-.@");
    const std::string_view head = locale.substr(0, end);
    if (head == "C" || head == "POSIX") return {};
    std::string code;
    for (const char c : head) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Only codes of two or three letters pass, so "EN-us" gives "en", while "english" and an empty
    // name give an empty string.
    if (code.size() < 2 || code.size() > 3) return {};
    return code;
}

LocalizedText::~LocalizedText() {
    // Covers a label destroyed while still enabled; OnDisable sets the id to 0, so a label already
    // disabled has nothing to remove.
    if (listener != 0) Localization::Instance().RemoveLanguageListener(listener);
}

void LocalizedText::SetTerm(std::string value) {
    term = std::move(value);
    OnLocalize();
}

// Passing localize as false lets a caller set several parameters and refresh once with the last.
void LocalizedText::SetParameterValue(std::string_view name, std::string value, bool localize) {
    if (auto found = parameters.find(name); found != parameters.end()) {
        found->second = std::move(value);
    } else {
        parameters.emplace(std::string(name), std::move(value));
    }
    if (localize) OnLocalize();
}

std::optional<std::string> LocalizedText::GetParameterValue(std::string_view name) const {
    const auto found = parameters.find(name);
    if (found == parameters.end()) return std::nullopt;
    return found->second;
}

void LocalizedText::OnLocalize() {
    // The result is stored even when the object has no Text, so Localized still returns it.
    localized = Localization::Instance().Translate(term, parameters);
    if (Text* label = GetComponent<Text>()) label->text = localized;
}

void LocalizedText::OnEnable() {
    listener = Localization::Instance().AddLanguageListener([this] { OnLocalize(); });
    // Catches up with language changes that happened while the label was disabled and not
    // listening.
    OnLocalize();
}

void LocalizedText::OnDisable() {
    Localization::Instance().RemoveLanguageListener(listener);
    listener = 0;
}

}  // namespace gk
