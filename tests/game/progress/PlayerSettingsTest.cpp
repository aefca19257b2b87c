// The player's settings: each in an encrypted entry of its own beside the record, kept across a
// restart, a damaged one costing nothing else, each put into effect where it acts.

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Localization.h"
#include "game/content/Texts.h"
#include "game/progress/PlayerSettings.h"
#include "tests/game/progress/ProgressFixture.h"

namespace gk {
namespace {

// Gives each test clean static state: the settings instance, the quality hook and the language all
// outlive a single test. Start() plays a launch of the app and can be called again within a test
// to play a restart.
class PlayerSettingsTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // An unset variable leaves the optional empty, so that RestoreLocale() can tell unset from
        // set to an empty text.
        if (const char* before = std::getenv("LC_ALL")) locale = before;
        PlayerSettings::Forget();
        Localization::Instance().Clear();
        RegisterTexts(Localization::Instance());
    }
    void TearDown() override {
        // The hook is static and may hold references to a test's local variables, so it has to go
        // before another test can set off a call.
        PlayerSettings::SetQualityHook({});
        Localization::Instance().Clear();
        PlayerSettings::Forget();
        ProgressFixture::TearDown();
    }
    // The settings as a start of the app reads them from the store.
    PlayerSettings& Start() {
        // The previous instance is gone once the frame has run, so a reference returned by an
        // earlier Start() must not be used after this.
        if (settings) engine->Destroy(settings->GetGameObject());
        engine->RunFrame();
        PlayerSettings::Forget();
        settings = &engine->CreateObject("PlayerSettings").AddComponent<PlayerSettings>();
        return *settings;
    }
    // Whatever the device spoke before a test set its language.
    void RestoreLocale() {
        if (locale) {
            setenv("LC_ALL", locale->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    PlayerSettings* settings = nullptr;
    std::optional<std::string> locale;
};

TEST_F(PlayerSettingsTest, AFirstStartHasTheDefaultsAndTheDevicesLanguage) {
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    PlayerSettings& s = Start();
    // The device's language is read while the settings start, so the variable can be put back
    // before the checks; a failing check then can't leave it changed for other tests.
    RestoreLocale();
    EXPECT_FLOAT_EQ(s.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.musicVolume, PlayerSettings::kDefaultMusicVolume);
    EXPECT_FLOAT_EQ(s.effectsVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.brightness, 1.0f);
    EXPECT_EQ(s.quality, Quality::Auto);
    EXPECT_TRUE(s.vibration);
    EXPECT_FALSE(s.captions);
    EXPECT_TRUE(s.storyIntro);
    // Of de_AT.UTF-8 just the language part counts; region and encoding are dropped.
    EXPECT_EQ(s.CurrentLanguage(), "de");
    EXPECT_EQ(PlayerSettings::Languages(), (std::vector<std::string>{"en", "es", "de"}));
    EXPECT_EQ(store.Keys().size(), 0u) << "nothing is written until the player changes something";
}

TEST_F(PlayerSettingsTest, EverySettingIsKeptAcrossARestartInAnEncryptedEntryOfItsOwn) {
    PlayerSettings& s = Start();
    s.SetMasterVolume(0.4f);
    s.SetMusicVolume(0.0f);
    s.SetEffectsVolume(0.65f);
    s.SetBrightness(1.6f);
    ASSERT_TRUE(s.SetLanguage("es"));
    s.SetQuality(Quality::Low);
    s.SetVibration(false);
    s.SetCaptions(true);
    s.SetStoryIntro(false);
    EXPECT_EQ(Stored("musicVolume"), "0");
    EXPECT_EQ(Stored("language"), "es");
    EXPECT_EQ(Stored("quality"), "low");
    // Nine settings were changed above, and each has one entry.
    EXPECT_EQ(store.Keys().size(), 9u);
    // The names are encrypted as well as the values, so no key shows the plain text Volume.
    for (const std::string& key : store.Keys()) EXPECT_EQ(key.find("Volume"), std::string::npos);
    // A fresh store on the same file: what a new run of the app reads.
    store.Close();
    ASSERT_TRUE(store.Open(StorePath()).IsOk());
    // The localization is shared and would still speak Spanish from the first half of the test.
    // Setting it to English means that es can come from nowhere but the store.
    Localization::Instance().SetLanguage("en");
    setenv("LC_ALL", "de_DE.UTF-8", 1);  // the player's choice wins over the device's
    PlayerSettings& again = Start();
    RestoreLocale();
    EXPECT_FLOAT_EQ(again.masterVolume, 0.4f);
    EXPECT_FLOAT_EQ(again.musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(again.effectsVolume, 0.65f);
    EXPECT_FLOAT_EQ(again.brightness, 1.6f);
    EXPECT_EQ(again.CurrentLanguage(), "es");
    EXPECT_EQ(again.quality, Quality::Low);
    EXPECT_FALSE(again.vibration);
    EXPECT_TRUE(again.captions);
    EXPECT_FALSE(again.storyIntro);
}

TEST_F(PlayerSettingsTest, ADamagedEntryCostsOnlyItselfAndKeepsItsTextUntilChanged) {
    PlayerPreferences& prefs = Create();
    // Saves a record with a value other than its default, to show further down that the damaged
    // setting leaves it alone.
    prefs.SetSavedProgress(3);
    prefs.SavePrefs();
    PlayerSettings& s = Start();
    s.SetMusicVolume(0.3f);
    s.SetEffectsVolume(0.2f);
    ASSERT_TRUE(s.SetLanguage("de"));
    const std::string musicKey = AESKrypto().Encrypt("musicVolume");
    // Put directly into the store, since the setter would write a readable entry.
    store.SetString(musicKey, "not base64!");
    ASSERT_TRUE(store.Flush());
    LogCapture log;
    PlayerSettings& again = Start();
    EXPECT_TRUE(log.Contains("Saved setting \"musicVolume\" is damaged (not Base64)"));
    EXPECT_FALSE(log.Contains("not base64!")) << "never the stored text";
    // The default replaces the value in memory while the store keeps the damaged text, until the
    // setter below overwrites it.
    EXPECT_FLOAT_EQ(again.musicVolume, PlayerSettings::kDefaultMusicVolume);
    EXPECT_FLOAT_EQ(again.effectsVolume, 0.2f);
    EXPECT_EQ(again.CurrentLanguage(), "de");
    // A new instance loads the record from the store again, so the 3 is read and not remembered.
    EXPECT_EQ(Create("Again").SavedProgress(), 3) << "the record is not touched";
    EXPECT_EQ(store.GetString(musicKey), "not base64!");
    again.SetMusicVolume(0.5f);
    EXPECT_EQ(Stored("musicVolume"), "0.5");
}

TEST_F(PlayerSettingsTest, StoredValuesOutOfRangeAreHeldToTheirRanges) {
    // Numbers beyond a limit go to that limit: 7.5 becomes 1 and -3 becomes 0.5. A nan has no
    // nearest limit, so the default of 1 stands, as the default also does for an unknown quality.
    PlayerPreferences::SetStringValue("masterVolume", "7.5");
    PlayerPreferences::SetStringValue("effectsVolume", "nan");
    PlayerPreferences::SetStringValue("brightness", "-3");
    PlayerPreferences::SetStringValue("quality", "ultra");
    PlayerPreferences::SetStringValue("language", "xx");
    PlayerPreferences::SetStringValue("vibration", "maybe");
    PlayerSettings& s = Start();
    EXPECT_FLOAT_EQ(s.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.effectsVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.brightness, 0.5f);
    EXPECT_EQ(s.quality, Quality::Auto);
    EXPECT_EQ(s.CurrentLanguage(), "en");
    // The default stands for a word that is neither true nor false.
    // PlayerPreferences::GetBoolValue would read such a text as false and switch the vibration
    // off.
    EXPECT_TRUE(s.vibration);
    EXPECT_FALSE(s.SetLanguage("xx"));
    s.SetMasterVolume(-1.0f);
    // Infinity isn't taken as a very large number and cut to the upper limit; the call leaves the
    // brightness at 0.5.
    s.SetBrightness(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(s.masterVolume, 0.0f);
    EXPECT_FLOAT_EQ(s.brightness, 0.5f);
}

TEST_F(PlayerSettingsTest, EachSettingActsWhereItActsTheMomentItIsSet) {
    Renderer renderer(*engine);
    std::vector<Quality> qualities;
    // Set before Start(), because the settings pass on the loaded quality as they start; that is
    // the Auto at the head of the list checked below.
    PlayerSettings::SetQualityHook([&](Quality q) { qualities.push_back(q); });
    PlayerSettings& s = Start();
    // A scene's mix: its master exposes the master volume, its music group the music volume.
    auto master = std::make_shared<AudioMixer>(std::vector<std::string>{"volume", "masterVolume"});
    auto music = std::make_shared<AudioMixer>(std::vector<std::string>{"musicVolume"}, master);
    // Handing over a mixer applies the current volumes at once, so the music group has its default
    // level before any setter is called.
    s.Mix(master);
    s.Mix(music);
    float decibels = 1.0f;
    ASSERT_TRUE(music->GetFloat("musicVolume", decibels));
    EXPECT_NEAR(decibels, AudioMixer::LevelToDecibels(PlayerSettings::kDefaultMusicVolume), 1e-4);
    s.SetMasterVolume(0.5f);
    s.SetMusicVolume(0.0f);
    ASSERT_TRUE(master->GetFloat("masterVolume", decibels));
    // Half the volume is 20 * log10(0.5) = -6.0206 decibels.
    EXPECT_NEAR(decibels, -6.0206f, 1e-3f);
    // Zero has no finite value in decibels, so silence is checked on the gain, which has to be
    // exactly 0 and not just very small.
    EXPECT_EQ(music->Gain(), 0.0f);
    s.SetBrightness(1.8f);
    EXPECT_FLOAT_EQ(renderer.gamma, 1.8f);
    ASSERT_TRUE(s.SetLanguage("es"));
    EXPECT_EQ(Localization::Instance().Translate("quit"), "Salir");
    s.SetQuality(Quality::High);
    EXPECT_EQ(qualities, (std::vector<Quality>{Quality::Auto, Quality::High}));
    // A mixer gone with its scene is let go.
    music.reset();
    s.SetMusicVolume(1.0f);
}

TEST_F(PlayerSettingsTest, ABlowBuzzesThePhoneOnlyWhileVibrationIsOn) {
    // The cast is unchecked and relies on the fixture running its engine on a HeadlessPlatform,
    // which records the vibrations.
    auto& platform = static_cast<HeadlessPlatform&>(engine->GetPlatform());
    PlayerSettings& s = Start();
    VibrationLink::Vibrate(engine->scene);
    s.SetVibration(false);
    VibrationLink::Vibrate(engine->scene);
    // Two blows and one entry: the first came while vibration was on by default, the second after
    // it was switched off.
    EXPECT_EQ(platform.Vibrations(), (std::vector<float>{VibrationLink::kBlowSeconds}));
}

}  // namespace
}  // namespace gk
