#pragma once
// Menu: the main menu scene (scene 1). Torches burn and a wind blows behind the screens; from the
// main screen the player continues the saved night, starts a new game, opens the settings or
// help, the games service's achievements or leaderboard (signing in first when needed), rates the
// game or quits. On the first start the consent window comes before anything else, then the
// story intro. Starting or continuing plays a gust that blows the torches out; a new game may then
// play the story intro; at last the loading screen shows and the night is loaded.
//
// Screens: main -> options, help or quitpopup and back (the back key too); continue and new game
// go to intro, which nothing leaves but the night's load. While the games service shows a screen
// of its own, the back key is its.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/machinery/Wind.h"
#include "game/presentation/HeldSounds.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/presentation/UIColor.h"
#include "game/presentation/UIScale.h"
#include "game/progress/PlayerPreferences.h"
#include "game/threats/EyesController.h"

namespace gk {

class Menu : public Component {
public:
    enum class Screens { main, options, help, quitpopup, intro };
    static constexpr int kScreenCount = 5;
    static constexpr int kNightScene = 2;
    // The links the consent window and the rating open (build settings).
    static const std::string_view kPrivacyPolicyUrl;
    static const std::string_view kStorePageUrl;

    Handle<CanvasGroup> menuGUI;
    Handle<CanvasGroup> pauseGUI;
    Handle<CanvasGroup> settingsGUI, helpGUI;
    Handle<SceneObject> gdprWindow;
    std::array<Handle<UIColor>, kScreenCount> textColors{};
    std::array<Handle<UIScale>, kScreenCount> textScales{};
    Handle<ScalePulseUIObject> newGameScale;
    std::shared_ptr<AudioMixer> audioMixer;
    Handle<Text> continueText;
    Handle<Text> continueNightText;  // localised, with the parameter "NUMBER"
    Handle<SceneObject> faderLoading;
    Handle<RawImage> faderGame;
    Handle<Text> tapText;
    Handle<Text> savesReadOnlyNotice;         // shown while the saves cannot be written
    std::array<Handle<Text>, 7> introText{};  // each with a TypeWriter
    Handle<UiImage> introImage;
    Handle<UiImage> introImageSplash;
    Handle<UiImage> introBubble;  // with a canvas group
    Handle<Toggle> introToggle;
    Handle<Wind> wind;
    Handle<EyesController> eyes;
    std::shared_ptr<const AudioClip> fireExtinguish, introAmbience, introZombie1, introZombie2;
    Handle<AudioSource> torchAudio;
    Color activeColor = Color::white;
    Screens currentScreen = Screens::main;
    Handle<PlayerPreferences> playerPrefs;
    Handle<AudioSource> myAudio;
    // The one-shots of the gust and the intro, apart from the music, under the effects' volume.
    Handle<AudioSource> myEffectsAudio;
    HeldSounds heldSounds;  // while paused or in the background

    // Bound to the screens' controls.
    void OnClickContinueGame();
    void OnClickStartNewGame();
    void OnClickSettings();
    void OnClickHelp();
    void OnClickQuit();
    void OnClickButtonCancelQuit();
    void OnClickButtonAcceptQuit();
    void OnClickAcceptGDPR();
    void OnClickPrivacyPolicy();
    void OnClickRateUs();
    void OnClickGameCenter();
    void OnClickLeaderboard();
    void Quit(bool showPopup);
    // The back control of the settings and help screens: as the back key there.
    void OnClickBack();

    void CrossFadeAlphaCanvasGroup(CanvasGroup* cg, float from, float to, float duration,
                                   bool active, bool immediate);
    void SwitchFromOldScreen();
    void PlayMenuButtonEffects(int index, bool forward);
    void InitButtons();
    Routine IntroFade(bool isContinue);
    Routine Intro();
    void PauseAudio();
    void ResumeAudio();

    // The consent window is up (on a first start, before anything else).
    [[nodiscard]] bool IsConsentShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Sent to the background the menu's sounds stop where they are, and go on when it returns.
    void OnApplicationPause(bool paused) override;

private:
    Routine FirstFrame();
    Routine CrossFade(Handle<CanvasGroup> cg, float from, float to, float duration, bool active,
                      bool immediate);
    // Asks the games service to sign in, then runs again what asked for it; true when signed in.
    bool SignedInOrSignIn(void (Menu::*retry)());
    // A first touch that has just begun, or the primary mouse button held.
    [[nodiscard]] bool Tapped() const;
    void LoadNight();
    void FitCamera();
    [[nodiscard]] CanvasGroup* ScreenGroup(Screens screen) const;
    void OpenScreen(Screens screen);
    void OpenURL(std::string_view url);
};

// The screen's name as the automation writes it ("quitpopup").
[[nodiscard]] std::string_view ScreenName(Menu::Screens screen);

}  // namespace gk
