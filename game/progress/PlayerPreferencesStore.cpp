// The encrypted store operations of PlayerPreferences.
#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/store/PreferenceStore.h"
#include "game/progress/AESKrypto.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

// The result is a view into the caller's text, so it must not outlive it. Text of nothing but
// white space gives an empty view.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// A number with optional white space around it and an optional sign; anything else, or a number
// out of range, does not parse.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    text = Trimmed(text);
    // The charconv number format has no leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12abc" stops after 12 and is refused.
    return ec == std::errc() && end == text.data() + text.size();
}

// Text that does not parse gives 0, so the caller cannot tell it from a stored 0.
int32_t ParseInt(std::string_view text) {
    int32_t value = 0;
    return ParseNumber(text, value) ? value : 0;
}

float ParseFloat(std::string_view text) {
    float value = 0.0f;
    return ParseNumber(text, value) ? value : 0.0f;
}

// Only text is lowered, so word has to be given in lower case. Just A to Z are folded, which keeps
// the result independent of the locale.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Accepts the "True" that SetBoolValue writes; any other text, damaged or not, reads as false.
bool ParseBool(std::string_view text) {
    return EqualsIgnoringCase(Trimmed(text), "true");
}

// The shortest text that reads back as the same float; always with ".", whatever the locale.
std::string FloatText(float value) {
    char buffer[64];
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// One cipher for every entry a thread reads or writes: setting up the library's contexts costs
// more than an entry's own work, and every operation starts again from the fixed IV anyway.
AESKrypto& Krypto() {
    // One per thread, so threads share no cipher state and need no lock.
    thread_local AESKrypto krypto;
    return krypto;
}

}  // namespace

std::string PlayerPreferences::ReadValueText(const std::string& stringKey, bool hasDefaultValue,
                                             const std::string& defaultValue) {
    // Entry names are stored encrypted too. The lookup works because the fixed IV turns the same
    // name into the same text each time.
    std::string entryKey = Krypto().Encrypt(stringKey);
    if (hasDefaultValue) {
        std::string stored =
            preferenceStore ? preferenceStore->GetString(entryKey, defaultValue) : defaultValue;
        // The default is plain text, not cipher text, so it has to be returned before Decrypt sees
        // it. This is also the path taken when there is no store.
        if (stored == defaultValue) return defaultValue;
        return Krypto().Decrypt(stored);
    }
    std::string stored = preferenceStore ? preferenceStore->GetString(entryKey, "") : std::string();
    // Without a default nothing is compared, and whatever came back goes through Decrypt. A
    // DecodeError for damaged text passes on to the caller.
    return Krypto().Decrypt(stored);
}

// Encrypts name and value separately. Without a store the value is dropped and the log names only
// the key. The store is not flushed here; PlayerSettings does that after its own writes.
void PlayerPreferences::WriteValueText(const std::string& stringKey, const std::string& valueText) {
    if (preferenceStore == nullptr) {
        Log::Error("No preference store to write \"" + stringKey + "\" to");
        return;
    }
    std::string entryKey = Krypto().Encrypt(stringKey);
    preferenceStore->SetString(entryKey, Krypto().Encrypt(valueText));
}

void PlayerPreferences::DeleteValue(const std::string& stringKey) {
    if (preferenceStore == nullptr) return;
    // The name has to be encrypted just as for writing, or the entry would not be found.
    preferenceStore->DeleteKey(Krypto().Encrypt(stringKey));
}

// The default goes through the same parser as stored text, so "7" gives 7 and a default that is no
// number gives 0.
int32_t PlayerPreferences::GetIntValue(const std::string& stringKey, bool hasDefaultValue,
                                       const std::string& defaultValue) {
    return ParseInt(ReadValueText(stringKey, hasDefaultValue, defaultValue));
}

bool PlayerPreferences::GetBoolValue(const std::string& stringKey, bool hasDefaultValue,
                                     const std::string& defaultValue) {
    return ParseBool(ReadValueText(stringKey, hasDefaultValue, defaultValue));
}

float PlayerPreferences::GetFloatValue(const std::string& stringKey, bool hasDefaultValue,
                                       const std::string& defaultValue) {
    return ParseFloat(ReadValueText(stringKey, hasDefaultValue, defaultValue));
}

std::string PlayerPreferences::GetStringValue(const std::string& stringKey, bool hasDefaultValue,
                                              const std::string& defaultValue) {
    return ReadValueText(stringKey, hasDefaultValue, defaultValue);
}

void PlayerPreferences::SetIntValue(const std::string& stringKey, int32_t value) {
    WriteValueText(stringKey, std::to_string(value));
}

void PlayerPreferences::SetBoolValue(const std::string& stringKey, bool value) {
    // PlayerSettings compares against exactly these spellings, so a change here has to be made
    // there as well.
    WriteValueText(stringKey, value ? "True" : "False");
}

void PlayerPreferences::SetFloatValue(const std::string& stringKey, float value) {
    WriteValueText(stringKey, FloatText(value));
}

void PlayerPreferences::SetStringValue(const std::string& stringKey, const std::string& value) {
    WriteValueText(stringKey, value);
}

}  // namespace gk
