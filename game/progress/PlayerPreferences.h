#pragma once
// PlayerPreferences: the app-lifetime object that carries the player's progress.
//
// This file so far holds its encrypted store operations: typed reads and writes of entries whose
// key name and value text are both encrypted (AESKrypto) in the engine's preference store. They
// use no state of the object, so they are static and can be called before it exists. The fields,
// the singleton base and the load and save of the record join this class in PlayerPreferences.cpp.
//
// Reads: the key name is encrypted to find the entry. With a default, a stored text equal to the
// default (or no entry) gives the default, not decoded; otherwise the stored text is decrypted.
// Without a default, the stored text (empty when missing) is decrypted. The value text is then
// parsed for the type; a text that does not parse gives 0, false or 0.0.
// Decoding errors are not caught here: a stored text that is not Base64, not whole blocks or
// badly padded (and a missing entry read without a default) throws DecodeError to the caller.
//
// Writes replace the entry and do not flush; the record's save flushes once after every entry.

#include <cstdint>
#include <string>

namespace gk {

class PreferenceStore;

class PlayerPreferences {
public:
    [[nodiscard]] static int32_t GetIntValue(const std::string& stringKey, bool hasDefaultValue,
                                             const std::string& defaultValue);
    [[nodiscard]] static bool GetBoolValue(const std::string& stringKey, bool hasDefaultValue,
                                           const std::string& defaultValue);
    [[nodiscard]] static float GetFloatValue(const std::string& stringKey, bool hasDefaultValue,
                                             const std::string& defaultValue);
    [[nodiscard]] static std::string GetStringValue(const std::string& stringKey,
                                                    bool hasDefaultValue,
                                                    const std::string& defaultValue);
    static void SetIntValue(const std::string& stringKey, int32_t value);  // "12", "-1"
    static void SetBoolValue(const std::string& stringKey, bool value);    // "True", "False"
    static void SetFloatValue(const std::string& stringKey, float value);  // "1.5", "1e+20"
    static void SetStringValue(const std::string& stringKey, const std::string& value);

    // The engine store the operations above use. The app sets it once the store is open and keeps
    // the store alive while the game runs; with none set, reads see an empty store and writes are
    // dropped with a log line.
    static void SetPreferenceStore(PreferenceStore* store) { preferenceStore = store; }
    [[nodiscard]] static PreferenceStore* GetPreferenceStore() { return preferenceStore; }

private:
    static std::string ReadValueText(const std::string& stringKey, bool hasDefaultValue,
                                     const std::string& defaultValue);
    static void WriteValueText(const std::string& stringKey, const std::string& valueText);

    static inline PreferenceStore* preferenceStore = nullptr;
};

}  // namespace gk
