/*
 * Keeps each player setting in step in three places: its field, its encrypted store entry and the
 * part of the game it acts on. Awake fills the fields from the store and then applies them,
 * without writing anything back. A setter goes the other way: it changes the field, writes the
 * entry through PlayerPreferences, flushes the store and only then applies the value. Vibration,
 * captions and the story intro have no apply step. The mixers are held weakly and shared by Mix,
 * which adds them, and ApplyVolumes, which writes all three levels to those still alive.
 */
#include "game/progress/PlayerSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/crypto/DecodeError.h"
#include "engine/render/BrightnessCurve.h"
#include "engine/render/Renderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

// These names find the saved entries; after a rename the player's stored value would no longer be
// found and the default would be used.
constexpr const char* kMasterVolumeKey = "masterVolume";
constexpr const char* kMusicVolumeKey = "musicVolume";
constexpr const char* kEffectsVolumeKey = "effectsVolume";
constexpr const char* kBrightnessKey = "brightness";
constexpr const char* kLanguageKey = "language";
constexpr const char* kQualityKey = "quality";
constexpr const char* kVibrationKey = "vibration";
constexpr const char* kCaptionsKey = "captions";
constexpr const char* kStoryIntroKey = "storyIntro";

const char* ReasonText(DecodeError::Reason reason) {
    switch (reason) {
        case DecodeError::Reason::NotBase64:
            return "not Base64";
        case DecodeError::Reason::WrongLength:
            return "not whole cipher blocks";
        case DecodeError::Reason::BadPadding:
            return "bad padding";
    }
    // Reached only by a value outside the listed reasons.
    return "damaged";
}

// One entry's stored value text; empty when there is none, and when it is damaged (one line
// names it, never its stored text).
std::string ReadText(const char* key) {
    try {
        return PlayerPreferences::GetStringValue(key, true, "");
    } catch (const DecodeError& error) {
        // Caught for each entry separately, so one damaged entry does not stop Load from reading
        // the rest.
        Log::Warning(std::string("Saved setting \"") + key + "\" is damaged (" +
                     ReasonText(error.GetReason()) + "); its default is used");
        return {};
    }
}

// A level held to its range; the fallback when there is none or it does not read as a number.
float ReadLevel(const char* key, float fallback, float min, float max) {
    const std::string text = ReadText(key);
    float value = 0.0f;
    // Parsed here rather than through GetFloatValue, which turns unreadable text into 0; for a
    // volume that would mean silence instead of the fallback.
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return fallback;
    // A number outside the range is moved to its edge, not refused: 1.7 for a volume gives 1.
    return std::clamp(value, min, max);
}

// Takes only the two spellings SetBoolValue writes. GetBoolValue would read a missing entry as
// false, which is wrong for settings that start as true.
bool ReadBool(const char* key, bool fallback) {
    const std::string text = ReadText(key);
    if (text == "True") return true;
    if (text == "False") return false;
    return fallback;
}

// Compares with QualityName, so reading and writing share one spelling. A new Quality has to be
// added both to this list and to that switch, or its stored name reads as no choice.
std::optional<Quality> ParseQuality(std::string_view text) {
    for (Quality quality : {Quality::Auto, Quality::High, Quality::Low}) {
        if (text == QualityName(quality)) return quality;
    }
    return std::nullopt;
}

}  // namespace

std::string_view QualityName(Quality quality) {
    switch (quality) {
        case Quality::Auto:
            return "auto";
        case Quality::High:
            return "high";
        case Quality::Low:
            return "low";
    }
    return "auto";
}

void PlayerSettings::Awake() {
    SingletonBehaviour::Awake();
    GetEngine().DontDestroyOnLoad(GetGameObject());
    // The fields have to be filled before ApplyAll hands them out, or the defaults would take
    // effect instead of the saved choices.
    Load();
    ApplyAll();
}

void PlayerSettings::Load() {
    // Each field's present value is its own fallback, so the initial values in the class are the
    // defaults.
    masterVolume = ReadLevel(kMasterVolumeKey, masterVolume, 0.0f, 1.0f);
    musicVolume = ReadLevel(kMusicVolumeKey, musicVolume, 0.0f, 1.0f);
    effectsVolume = ReadLevel(kEffectsVolumeKey, effectsVolume, 0.0f, 1.0f);
    brightness = ReadLevel(kBrightnessKey, brightness, kMinimumGamma, kMaximumGamma);
    // Kept as stored even if the game lacks that language; the start language is chosen in
    // ApplyAll without changing this field.
    language = ReadText(kLanguageKey);
    if (auto stored = ParseQuality(ReadText(kQualityKey))) quality = *stored;
    vibration = ReadBool(kVibrationKey, vibration);
    captions = ReadBool(kCaptionsKey, captions);
    storyIntro = ReadBool(kStoryIntroKey, storyIntro);
}

void PlayerSettings::ApplyAll() {
    // The saved choice when the game has that language, else the device's, else English.
    Localization::Instance().ChooseStartLanguage(language,
                                                 GetEngine().GetPlatform().DeviceLocale());
    ApplyVolumes();
    ApplyBrightness();
    ApplyQuality();
}

void PlayerSettings::Flush() {
    // The result is dropped, so a setting stays in effect for this run whatever the flush gave.
    // Without a store there is nothing to flush.
    if (PreferenceStore* store = PlayerPreferences::GetPreferenceStore()) (void)store->Flush();
}

void PlayerSettings::SetMasterVolume(float level) {
    // A level of 1.4 becomes 1. NaN or infinity keeps the old level, which is then written and
    // applied again.
    masterVolume = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : masterVolume;
    PlayerPreferences::SetFloatValue(kMasterVolumeKey, masterVolume);
    Flush();
    ApplyVolumes();
}

void PlayerSettings::SetMusicVolume(float level) {
    musicVolume = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : musicVolume;
    PlayerPreferences::SetFloatValue(kMusicVolumeKey, musicVolume);
    Flush();
    ApplyVolumes();
}

void PlayerSettings::SetEffectsVolume(float level) {
    effectsVolume = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : effectsVolume;
    PlayerPreferences::SetFloatValue(kEffectsVolumeKey, effectsVolume);
    Flush();
    ApplyVolumes();
}

void PlayerSettings::SetBrightness(float gamma) {
    brightness =
        std::isfinite(gamma) ? std::clamp(gamma, kMinimumGamma, kMaximumGamma) : brightness;
    PlayerPreferences::SetFloatValue(kBrightnessKey, brightness);
    Flush();
    ApplyBrightness();
}

bool PlayerSettings::SetLanguage(std::string_view code) {
    Localization& texts = Localization::Instance();
    // Checked before anything changes, so a refused code leaves the field, the entry and the shown
    // texts as they were.
    if (!texts.HasLanguage(code)) return false;
    language = std::string(code);
    PlayerPreferences::SetStringValue(kLanguageKey, language);
    Flush();
    texts.SetLanguage(language);
    return true;
}

void PlayerSettings::SetQuality(Quality value) {
    quality = value;
    // Stored by name, not by number, so reordering the enum does not change the meaning of saved
    // entries.
    PlayerPreferences::SetStringValue(kQualityKey, std::string(QualityName(quality)));
    Flush();
    ApplyQuality();
}

void PlayerSettings::SetVibration(bool on) {
    // Needs no apply step, since VibrateForBlow reads the field at each blow.
    vibration = on;
    PlayerPreferences::SetBoolValue(kVibrationKey, on);
    Flush();
}

void PlayerSettings::SetCaptions(bool on) {
    captions = on;
    PlayerPreferences::SetBoolValue(kCaptionsKey, on);
    Flush();
}

void PlayerSettings::SetStoryIntro(bool on) {
    storyIntro = on;
    PlayerPreferences::SetBoolValue(kStoryIntroKey, on);
    Flush();
}

std::string PlayerSettings::CurrentLanguage() const {
    return Localization::Instance().CurrentLanguage();
}

std::vector<std::string> PlayerSettings::Languages() {
    return Localization::Instance().LanguageCodes();
}

void PlayerSettings::Mix(const std::shared_ptr<AudioMixer>& mixer) {
    if (!mixer) return;
    // Mixers of scenes that are gone are removed here, so the list does not grow with each scene
    // change.
    std::erase_if(mixers, [](const std::weak_ptr<AudioMixer>& m) { return m.expired(); });
    mixers.push_back(mixer);
    // Writes to every listed mixer, so the new one has the current levels before its first volume
    // change.
    ApplyVolumes();
}

void PlayerSettings::ApplyVolumes() {
    const std::array<std::pair<std::string_view, float>, 3> levels{
        {{kMasterVolume, masterVolume},
         {kMusicVolume, musicVolume},
         {kEffectsVolume, effectsVolume}}};
    for (const std::weak_ptr<AudioMixer>& weak : mixers) {
        // The lock keeps the mixer alive while its parameters are written; one that has expired is
        // passed over until Mix removes it.
        const std::shared_ptr<AudioMixer> mixer = weak.lock();
        if (!mixer) continue;
        for (const auto& [name, level] : levels) {
            // A mixer may expose only some of the three parameters. Levels are kept as 0..1 and
            // turned into decibels only here.
            if (mixer->Exposes(name)) mixer->SetFloat(name, AudioMixer::LevelToDecibels(level));
        }
    }
}

void PlayerSettings::ApplyBrightness() {
    // Without a renderer the value stays in the field and is not applied.
    if (Renderer* renderer = GetEngine().GetSystem<Renderer>()) renderer->gamma = brightness;
}

void PlayerSettings::ApplyQuality() {
    // The hook is static and can be set before this object exists. Setting it after Awake does not
    // call it; it first hears of the quality at the next SetQuality.
    if (qualityHook) qualityHook(quality);
}

void PlayerSettings::VibrateForBlow() {
    if (vibration) GetEngine().GetPlatform().Vibrate(kBlowSeconds);
}

}  // namespace gk
