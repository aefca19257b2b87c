// The settings screen: the three volumes and the brightness with its calibration picture on the
// left; the language, the graphics quality and the switches (fewer flashes, vibration, sound
// captions, the story at a new game) on the right; the privacy policy and back at its foot. Every
// control writes the player's settings, which keep it and put it into effect at once.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Localization.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/content/MenuSceneBuild.h"
#include "game/progress/PlayerPreferences.h"
#include "game/progress/PlayerSettings.h"
#include "game/shell/Menu.h"

namespace gk::content {
namespace {

// The brightness slider runs from the darkest gamma to the brightest, 1 in its middle.
float GammaOfSlider(float value) {
    return std::pow(2.0f, 2.0f * value - 1.0f);
}
float SliderOfGamma(float gamma) {
    return std::clamp((std::log2(gamma) + 1.0f) * 0.5f, 0.0f, 1.0f);
}

// Calls a setter of the run's settings; nothing in a scene without them.
template <class Value>
std::function<void(Value)> Setting(PlayerSettings* settings, void (PlayerSettings::*set)(Value)) {
    Handle<PlayerSettings> held(settings);
    return [held, set](Value value) {
        if (PlayerSettings* s = held.Get()) (s->*set)(value);
    };
}

}  // namespace

void BuildSettingsScreen(MenuBuilder& b) {
    UiBuilder& ui = b.ui;
    Menu& menu = b.menu;
    // What the controls show first: the settings of the run (a bare test scene has none).
    const PlayerSettings* now = b.settings;
    auto shown = [now](auto field, auto fallback) { return now ? now->*field : fallback; };
    SceneObject& screen = ui.Screen("SettingsGUI", b.settingsScreen, 1.0f);
    menu.settingsGUI = &ui.Group(screen, 0.0f, false);
    Transform* s = &screen.GetTransform();
    ui.Label("Title", s, {{0.5f, 1}, {0, -30}, {600, 64}}, "settings", 44);

    // The sound and the picture.
    const float left = -285.0f;
    ui.Bar("MasterVolume", s, {{0.5f, 0.5f}, {left, 200}, {460, 84}}, "masterVolume",
           shown(&PlayerSettings::masterVolume, 1.0f),
           Setting(b.settings, &PlayerSettings::SetMasterVolume));
    ui.Bar("MusicVolume", s, {{0.5f, 0.5f}, {left, 110}, {460, 84}}, "musicVolume",
           shown(&PlayerSettings::musicVolume, PlayerSettings::kDefaultMusicVolume),
           Setting(b.settings, &PlayerSettings::SetMusicVolume));
    ui.Bar("EffectsVolume", s, {{0.5f, 0.5f}, {left, 20}, {460, 84}}, "effectsVolume",
           shown(&PlayerSettings::effectsVolume, 1.0f),
           Setting(b.settings, &PlayerSettings::SetEffectsVolume));
    ui.Bar("Brightness", s, {{0.5f, 0.5f}, {left, -70}, {460, 84}}, "brightness",
           SliderOfGamma(shown(&PlayerSettings::brightness, 1.0f)),
           [held = Handle<PlayerSettings>(b.settings)](float value) {
               if (PlayerSettings* settings = held.Get())
                   settings->SetBrightness(GammaOfSlider(value));
           });
    // The calibration picture: a symbol only just above black on black, which shows (just) when
    // the curve is right for the screen and the room.
    UiImage& frame =
        ui.Image("CalibrationFrame", s, {{0.5f, 0.5f}, {left - 125, -185}, {206, 126}}, b.mt.dim);
    frame.raycastTarget = false;
    UiImage& well = ui.Image("Calibration", &frame.GetTransform(),
                             {{0.5f, 0.5f}, {0, 0}, {200, 120}}, Color::black);
    well.raycastTarget = false;
    ui.Image("Symbol", &well.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {110, 110}},
             {14.0f / 255.0f, 14.0f / 255.0f, 14.0f / 255.0f, 1.0f}, "scare")
        .raycastTarget = false;
    ui.Label("CalibrationHint", s, {{0.5f, 0.5f}, {left + 115, -185}, {240, 120}}, "brightnessHint",
             20, TextAnchor::MiddleLeft);

    // The language, the quality, the switches.
    const float right = 275.0f;
    ui.Label("LanguageLabel", s, {{0.5f, 0.5f}, {right, 222}, {460, 30}}, "language", 22,
             TextAnchor::MiddleLeft);
    std::vector<UiBuilder::Choice> languages;
    const std::vector<std::string> codes = PlayerSettings::Languages();
    int chosen = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        languages.push_back({"Language_" + codes[i], "",
                             Localization::Instance().LanguageName(codes[i]).value_or(codes[i])});
        if (codes[i] == Localization::Instance().CurrentLanguage()) chosen = static_cast<int>(i);
    }
    ui.Choices("Languages", s, {{0.5f, 0.5f}, {right, 176}, {460, 58}}, languages, chosen,
               [held = Handle<PlayerSettings>(b.settings), codes](int index) {
                   if (PlayerSettings* settings = held.Get())
                       settings->SetLanguage(codes[static_cast<size_t>(index)]);
               });
    ui.Label("QualityLabel", s, {{0.5f, 0.5f}, {right, 122}, {460, 30}}, "quality", 22,
             TextAnchor::MiddleLeft);
    ui.Choices("Qualities", s, {{0.5f, 0.5f}, {right, 76}, {460, 58}},
               {{"QualityAuto", "qualityAuto", ""},
                {"QualityHigh", "qualityHigh", ""},
                {"QualityLow", "qualityLow", ""}},
               static_cast<int>(shown(&PlayerSettings::quality, Quality::Auto)),
               [held = Handle<PlayerSettings>(b.settings)](int index) {
                   if (PlayerSettings* settings = held.Get())
                       settings->SetQuality(static_cast<Quality>(index));
               });
    // Fewer flashes is the progress object's setting, which the scares read.
    PlayerPreferences* prefs = PlayerPreferences::Instance();
    ui.Switch("ReducedFlashes", s, {{0.5f, 0.5f}, {right, 8}, {460, 56}}, "reducedFlashes",
              prefs && prefs->reducedFlashes, [held = Handle<PlayerPreferences>(prefs)](bool on) {
                  if (PlayerPreferences* p = held.Get()) p->SetReducedFlashes(on);
              });
    ui.Switch("Vibration", s, {{0.5f, 0.5f}, {right, -56}, {460, 56}}, "vibration",
              shown(&PlayerSettings::vibration, true),
              Setting(b.settings, &PlayerSettings::SetVibration));
    ui.Switch("Captions", s, {{0.5f, 0.5f}, {right, -120}, {460, 56}}, "captions",
              shown(&PlayerSettings::captions, false),
              Setting(b.settings, &PlayerSettings::SetCaptions));
    menu.introToggle = &ui.Switch("IntroToggle", s, {{0.5f, 0.5f}, {right, -184}, {460, 56}},
                                  "storyIntro", shown(&PlayerSettings::storyIntro, true),
                                  Setting(b.settings, &PlayerSettings::SetStoryIntro));

    auto click = [menu = Handle<Menu>(&menu)](void (Menu::*handler)()) {
        return [menu, handler] {
            if (Menu* m = menu.Get()) (m->*handler)();
        };
    };
    ui.Control("ButtonPrivacy", s, {{0.5f, 0}, {-160, 36}, {280, 76}}, "privacyPolicy", 24)
        .onClick.AddListener(click(&Menu::OnClickPrivacyPolicy));
    ui.Control("ButtonBackSettings", s, {{0.5f, 0}, {160, 36}, {280, 76}}, "back", 30)
        .onClick.AddListener(click(&Menu::OnClickBack));
}

}  // namespace gk::content
