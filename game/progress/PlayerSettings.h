#pragma once
// PlayerSettings: the settings a player expects, kept for the whole run on an object of their own
// beside the progress and stored in encrypted entries of their own beside the saved record (each
// key name and value encrypted as the record's are; the record's entries are not touched):
//
//   "masterVolume", "musicVolume", "effectsVolume"  levels 0..1 of the sound
//   "brightness"       the gamma of the curve over the final image (0.5..2, 1 leaves it alone)
//   "language"         the language chosen ("es"); none stored: the device's, or English
//   "quality"          "auto", "high" or "low": how the 3D view's resolution is chosen
//   "vibration"        the phone buzzes at a kill scare's strike and at the blast
//   "captions"         the sounds that carry meaning are written on the screen
//   "storyIntro"       a new game plays the story intro
//
// The reduced-flashes setting (full-screen flashes kept few and slow) is the progress object's,
// which the scares read: the menu shows and changes it there (PlayerPreferences, "reducedFlashes").
//
// Awake reads every entry on its own: a missing one gives its default, a damaged one (not
// Base64, not whole blocks, bad padding) gives its default with one line naming the entry, and
// the others are read as usual. A damaged entry's text is left in the store until the player
// changes that setting; a setting is written (and the store flushed) only when it changes.
// Values from the store are held to their ranges. Each setting takes effect where it acts the
// moment it is set: the volumes on the mixers the scenes hand in (Mix), the brightness on the
// renderer, the language on the game's texts, the quality through the app's quality hook.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/links/VibrationLink.h"
#include "game/progress/SingletonBehaviour.h"

namespace gk {

class AudioMixer;

enum class Quality { Auto, High, Low };

[[nodiscard]] std::string_view QualityName(Quality quality);  // "auto", "high", "low"

class PlayerSettings : public SingletonBehaviour<PlayerSettings, VibrationLink> {
public:
    // The exposed mixer parameters the volumes are written to, in decibels.
    static constexpr std::string_view kMasterVolume = "masterVolume";
    static constexpr std::string_view kMusicVolume = "musicVolume";
    static constexpr std::string_view kEffectsVolume = "effectsVolume";
    static constexpr float kDefaultMusicVolume = 0.8f;

    // Fields in the order of their entries.
    float masterVolume = 1.0f;
    float musicVolume = kDefaultMusicVolume;
    float effectsVolume = 1.0f;
    float brightness = 1.0f;
    std::string language;  // the player's choice; empty: none made
    Quality quality = Quality::Auto;
    bool vibration = true;
    bool captions = false;
    bool storyIntro = true;

    // Survives scene loads, reads the entries, and puts every setting into effect.
    void Awake() override;

    void SetMasterVolume(float level);
    void SetMusicVolume(float level);
    void SetEffectsVolume(float level);
    void SetBrightness(float gamma);
    // A language the game has; false (nothing changes) for another.
    bool SetLanguage(std::string_view code);
    void SetQuality(Quality value);
    void SetVibration(bool on);
    void SetCaptions(bool on);
    void SetStoryIntro(bool on);

    // The language shown now (the chosen one, or the one the start picked).
    [[nodiscard]] std::string CurrentLanguage() const;
    // The languages offered, by code, in the order of the game's tables.
    [[nodiscard]] static std::vector<std::string> Languages();

    // A scene's mixer: each of the three volume parameters it exposes is written now and
    // whenever that volume changes, for as long as the mixer lives.
    void Mix(const std::shared_ptr<AudioMixer>& mixer);

    // The buzz of a blow, while vibration is on.
    void VibrateForBlow() override;

    // How the app's renderer takes the quality: called at the start and at every change. None
    // set: the setting is kept and shown, and the renderer draws as it always does.
    static void SetQualityHook(std::function<void(Quality)> hook) { qualityHook = std::move(hook); }

private:
    void Load();
    void ApplyAll();
    void ApplyVolumes();
    void ApplyBrightness();
    void ApplyQuality();
    // Puts the entry just written on disk.
    static void Flush();

    std::vector<std::weak_ptr<AudioMixer>> mixers;
    static inline std::function<void(Quality)> qualityHook;
};

}  // namespace gk
