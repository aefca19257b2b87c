/*
 * Runs the main menu as a small state machine around currentScreen, with coroutines for everything
 * that takes time. Button handlers and the back key change the screen at once and start canvas
 * fades that finish on their own over later frames. Continue and new game set the night in the
 * player preferences, then run IntroFade, which ends in LoadNight directly or by way of Intro. A
 * first start skips the menu and goes from the consent window to Intro. Scene objects are reached
 * through handles that may be empty, so the code tests them before use.
 */
#include "game/shell/Menu.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Localization.h"
#include "game/presentation/TypeWriter.h"
#include "game/progress/AchievementReports.h"
#include "game/progress/GamesService.h"

#if !defined(GLOAMKEEP_PRIVACY_URL) || !defined(GLOAMKEEP_STORE_URL)
#error \
    "GLOAMKEEP_PRIVACY_URL and GLOAMKEEP_STORE_URL are build settings (see the root CMakeLists.txt)"
#endif

namespace gk {

const std::string_view Menu::kPrivacyPolicyUrl = GLOAMKEEP_PRIVACY_URL;
const std::string_view Menu::kStorePageUrl = GLOAMKEEP_STORE_URL;

std::string_view ScreenName(Menu::Screens screen) {
    switch (screen) {
        case Menu::Screens::main:
            return "main";
        case Menu::Screens::options:
            return "options";
        case Menu::Screens::help:
            return "help";
        case Menu::Screens::quitpopup:
            return "quitpopup";
        case Menu::Screens::intro:
            return "intro";
    }
    // Reached only by a value outside the enumeration.
    return "main";
}

void Menu::Awake() {
    if (audioMixer) audioMixer->SetFloat("volume", 0.0f);
    playerPrefs = PlayerPreferences::Instance();
    myAudio = GetComponent<AudioSource>();
}

void Menu::Start() {
    StartRoutine(FirstFrame());
}

// Chooses between the first start and the ordinary menu. The consent wait ends when
// OnClickAcceptGDPR deactivates the window; without a window IsConsentShown is false and there is
// no wait.
Routine Menu::FirstFrame() {
    InitButtons();
    if (playerPrefs && playerPrefs->IsFirstStart()) {
        if (menuGUI) menuGUI->GetGameObject().SetActive(false);
        if (gdprWindow) gdprWindow->SetActive(true);
        while (IsConsentShown()) co_await NextFrame();
        if (playerPrefs) {
            // Cleared only after the consent window has gone, so a game closed while it is up has
            // not yet marked the first start as done.
            playerPrefs->SetIsFirstStart(false);
            playerPrefs->SavePrefs();
            // The story leads into the first night, whatever a run from the command line set.
            playerPrefs->SetCurrentNight(0);
        }
        // The fader turns black at once, as the gust that would otherwise darken the scene is not
        // played on this path.
        if (faderGame) {
            faderGame->GetGameObject().SetActive(true);
            faderGame->color = Color::black;
        }
        currentScreen = Screens::intro;
        StartRoutine(Intro());
    } else {
        CrossFadeAlphaCanvasGroup(menuGUI.Get(), 0.0f, 1.0f, 0.25f, true, true);
    }
    FitCamera();
}

void Menu::FitCamera() {
    const glm::ivec2 size = GetEngine().GetPlatform().ScreenSize();
    // The height is raised to at least 1 to avoid dividing by zero. Screens of 16:10 or wider keep
    // the camera where it is; narrower ones move it back along z. At 4:3 the ratio is about 1.333,
    // so it moves by (1.6 - 1.333) * 2.5, about 0.67.
    const float r = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    if (r >= 1.6f) return;
    if (Camera* camera = Camera::Main(GetEngine())) {
        Transform& at = camera->GetTransform();
        at.SetPosition(at.Position() - glm::vec3(0.0f, 0.0f, (1.6f - r) * 2.5f));
    }
}

void Menu::InitButtons() {
    if (savesReadOnlyNotice)
        savesReadOnlyNotice->GetGameObject().SetActive(PlayerPreferences::SavesReadOnly());
    if (continueText) continueText->color = activeColor;
    if (Text* night = continueNightText.Get()) {
        night->color = activeColor;
        night->GetGameObject().SetActive(true);
        // The stored progress counts from 0 and the label from 1: progress 0 reads as night 1,
        // which is also shown without preferences.
        const int resumes = playerPrefs ? playerPrefs->SavedProgress() + 1 : 1;
        if (auto* label = night->GetComponent<LocalizedText>())
            label->SetParameterValue("NUMBER", std::to_string(resumes));
    }
}

bool Menu::IsConsentShown() const {
    const SceneObject* window = gdprWindow.Get();
    return window && window->ActiveInHierarchy();
}

void Menu::CrossFadeAlphaCanvasGroup(CanvasGroup* cg, float from, float to, float duration,
                                     bool active, bool immediate) {
    if (cg) StartRoutine(CrossFade(cg, from, to, duration, active, immediate));
}

// Fades a group's alpha over duration seconds. The group ignores input while it fades, and accepts
// it again only if it ends up active. With immediate set, a group to be shown is activated before
// the fade; without it, the active state is applied at the end, so a group fading out stays
// visible until its alpha arrives. The handle, unlike a plain pointer, can be tested after each
// frame in case the group has been destroyed.
Routine Menu::CrossFade(Handle<CanvasGroup> cg, float from, float to, float duration, bool active,
                        bool immediate) {
    cg->alpha = from;
    if (active && immediate) cg->GetGameObject().SetActive(true);
    cg->interactable = false;
    // A zero duration takes its own branch, which also keeps the division below from dividing by
    // zero.
    if (duration == 0.0f) {
        cg->alpha = to;
    } else {
        for (float t = 0.0f; t < 1.0f;) {
            co_await NextFrame();
            if (!cg) co_return;
            t += GetEngine().time.DeltaTime() / duration;
            cg->alpha = Lerp(from, to, Clamp01(t));
        }
    }
    if (!immediate) cg->GetGameObject().SetActive(active);
    if (active) cg->interactable = true;
}

void Menu::PlayMenuButtonEffects(int index, bool forward) {
    // The index is a Screens value used as a position in both arrays, so the order of the
    // enumeration must match the order in which the scene fills them.
    if (index < 0 || index >= kScreenCount) return;
    if (UIColor* color = textColors[static_cast<size_t>(index)].Get())
        forward ? color->PlayForward() : color->PlayBackwards();
    if (UIScale* scale = textScales[static_cast<size_t>(index)].Get())
        forward ? scale->PlayForward() : scale->PlayBackwards();
}

CanvasGroup* Menu::ScreenGroup(Screens screen) const {
    switch (screen) {
        case Screens::options:
            return settingsGUI.Get();
        case Screens::help:
            return helpGUI.Get();
        case Screens::quitpopup:
            return pauseGUI.Get();
        // These two have no group here. The null result makes CrossFadeAlphaCanvasGroup do
        // nothing, so leaving main for settings or help fades only the new screen in and leaves
        // menuGUI alone.
        case Screens::main:
        case Screens::intro:
            break;
    }
    return nullptr;
}

// Reads currentScreen to know what to fade out, so callers must run it before they assign the new
// screen.
void Menu::SwitchFromOldScreen() {
    PlayMenuButtonEffects(static_cast<int>(currentScreen), false);
    CrossFadeAlphaCanvasGroup(ScreenGroup(currentScreen), 1.0f, 0.0f, 0.25f, false, false);
}

void Menu::OpenScreen(Screens screen) {
    // Without this test, choosing the open screen again would start a fade out and a fade in on
    // the same group.
    if (currentScreen == screen) return;
    SwitchFromOldScreen();
    CrossFadeAlphaCanvasGroup(ScreenGroup(screen), 0.0f, 1.0f, 0.25f, true, true);
    currentScreen = screen;
    PlayMenuButtonEffects(static_cast<int>(screen), true);
}

void Menu::OnClickSettings() {
    OpenScreen(Screens::options);
}

void Menu::OnClickHelp() {
    OpenScreen(Screens::help);
}

void Menu::OnClickQuit() {
    currentScreen = Screens::quitpopup;
    CrossFadeAlphaCanvasGroup(pauseGUI.Get(), 0.0f, 1.0f, 0.25f, true, true);
}

void Menu::Quit(bool showPopup) {
    if (showPopup) {
        OnClickQuit();
    } else {
        GetEngine().Quit();
    }
}

void Menu::OnClickButtonCancelQuit() {
    CrossFadeAlphaCanvasGroup(pauseGUI.Get(), 1.0f, 0.0f, 0.25f, false, false);
    currentScreen = Screens::main;
}

void Menu::OnClickButtonAcceptQuit() {
    GetEngine().Quit();
}

void Menu::OnClickAcceptGDPR() {
    if (gdprWindow) gdprWindow->SetActive(false);
}

void Menu::OpenURL(std::string_view url) {
    if (!GetEngine().GetPlatform().OpenURL(url)) Log::Warning("Could not open " + std::string(url));
}

void Menu::OnClickPrivacyPolicy() {
    OpenURL(kPrivacyPolicyUrl);
}

void Menu::OnClickRateUs() {
    OpenURL(kStorePageUrl);
}

// Returns true only if the player is signed in already. Otherwise it starts the sign-in and
// returns false, so the caller stops; on success the callback sets the flag and calls the same
// handler again, which this time gets true and goes on to open the service's screen.
bool Menu::SignedInOrSignIn(void (Menu::*retry)()) {
    if (playerPrefs && playerPrefs->isAutenthicated) return true;
    GamesService* service = GamesService::Current();
    if (!service) {
        Log::Info("Failed to authenticate");
        return false;
    }
    // The answer may come after the menu has been destroyed, so the callback holds a handle and
    // looks the menu up again instead of capturing a plain this.
    service->Authenticate([self = Handle<Menu>(this), retry](bool success) {
        if (!success) {
            Log::Info("Failed to authenticate");
            return;
        }
        Log::Info("Autenthicated");
        Menu* menu = self.Get();
        if (!menu) return;
        if (menu->playerPrefs) menu->playerPrefs->isAutenthicated = true;
        (menu->*retry)();
    });
    return false;
}

void Menu::OnClickGameCenter() {
    if (!SignedInOrSignIn(&Menu::OnClickGameCenter)) return;
    if (GamesService* service = GamesService::Current()) service->ShowAchievementsUI();
}

void Menu::OnClickLeaderboard() {
    if (!SignedInOrSignIn(&Menu::OnClickLeaderboard)) return;
    if (GamesService* service = GamesService::Current())
        service->ShowLeaderboardUI(AchievementReports::leaderboardNightsWon);
}

void Menu::OnClickContinueGame() {
    // Starts from the saved progress, replacing whatever current night was set before.
    if (playerPrefs) playerPrefs->SetCurrentNight(playerPrefs->SavedProgress());
    SwitchFromOldScreen();
    currentScreen = Screens::intro;
    CrossFadeAlphaCanvasGroup(menuGUI.Get(), 1.0f, 0.0f, 0.75f, false, false);
    StartRoutine(IntroFade(true));
}

void Menu::OnClickStartNewGame() {
    if (newGameScale) newGameScale->SetEnabled(false);
    SwitchFromOldScreen();
    currentScreen = Screens::intro;
    // Both values go to 0: the current night so that play starts at the first one, the saved
    // progress so that a later continue does not resume the old game.
    if (playerPrefs) {
        playerPrefs->SetCurrentNight(0);
        playerPrefs->SetSavedProgress(0);
    }
    CrossFadeAlphaCanvasGroup(menuGUI.Get(), 1.0f, 0.0f, 0.75f, false, false);
    StartRoutine(IntroFade(false));
}

void Menu::Update() {
    if (!GetEngine().input.GetBackKeyDown()) return;
    // Leaves the key to the service's own screen; otherwise one press would also act on the menu
    // behind it.
    if (const GamesService* service = GamesService::Current(); service && service->IsShowingUI())
        return;
    switch (currentScreen) {
        case Screens::main:
            OnClickQuit();
            break;
        // By now the night is on its way, so the key is ignored. OnClickBack makes the same test
        // for its on-screen control.
        case Screens::intro:
            break;
        default:
            OnClickBack();
            break;
    }
}

void Menu::OnClickBack() {
    if (currentScreen == Screens::main || currentScreen == Screens::intro) return;
    SwitchFromOldScreen();
    currentScreen = Screens::main;
}

void Menu::LoadNight() {
    // The loading screen is switched on before the load is requested.
    if (faderLoading) faderLoading->SetActive(true);
    GetEngine().scenes.LoadScene(kNightScene);
}

Routine Menu::IntroFade(bool isContinue) {
    Engine& engine = GetEngine();
    Random& random = engine.random;
    auto frame = [&engine] { return engine.time.DeltaTime(); };

    // 1. The gust comes: no more gusts of its own, and the eyes close.
    if (wind) wind->Deactivate();
    if (eyes) eyes->Deactivate();
    if (wind && wind->windEmmiter) wind->windEmmiter->Play(true);

    // 2. The music fades in half a second.
    for (float t = 0.0f; t < 1.0f;) {
        t += 2.0f * frame();
        // Each step starts from the volume already reached while t grows, so the fall is faster
        // than a straight line: with frames of 0.1 s, t is 0.2, 0.4, 0.6 and a volume of 1 becomes
        // 0.8, 0.48, 0.192.
        if (myAudio) myAudio->volume = Lerp(myAudio->volume, 0.0f, t);
        co_await NextFrame();
    }

    // 3. The howl starts somewhere in its clip.
    if (myAudio) myAudio->Stop();
    AudioSource* howl = wind ? wind->myAudio.Get() : nullptr;
    if (howl) {
        howl->volume = 0.0f;
        howl->Play();
        const float length = howl->clip ? static_cast<float>(howl->clip->Length()) : 0.0f;
        // Leaves at least windDuration seconds of the clip to play: a clip of 20 s and a gust of 5
        // s start between 0 and 15. A shorter clip, or none, starts at 0.
        howl->SetTime(random.Range(0.0f, std::max(0.0f, length - wind->windDuration)));
    }
    co_await WaitForSeconds(0.4f);

    // 4. The gust's targets; the last wind zone blows, the fader comes up.
    float emissionTarget = random.Range(3.5f, 10.0f);
    float lightTarget = random.Range(0.15f, 0.6f);
    SceneObject* zone = wind && !wind->windZones.empty() ? wind->windZones.back().Get() : nullptr;
    if (zone) zone->SetActive(true);
    if (faderGame) faderGame->GetGameObject().SetActive(true);

    // 5. One second of the gust.
    for (float t = 0.0f; t < 1.0f;) {
        t += frame();
        // Looked up again on each pass, since the wind or its source may have gone while the
        // coroutine was suspended.
        howl = wind ? wind->myAudio.Get() : nullptr;
        if (howl) howl->volume = Lerp(howl->volume, 1.0f, 0.25f);
        if (wind) {
            for (const Handle<ParticleSystem>& ps : wind->affectedPS) {
                if (ps) ps->emissionRate = Lerp(ps->emissionRate, emissionTarget, 0.25f);
            }
            for (const Handle<LightFlickerLink>& lf : wind->affectedLF) {
                if (lf) lf->originalIntensity = Lerp(lf->originalIntensity, lightTarget, 0.25f);
            }
        }
        // On each frame either target has, independently, a one in five chance of being redrawn
        // from a lower range. The values close a quarter of the gap per frame, so the flames
        // flicker downwards instead of sinking evenly.
        if (random.Value() < 0.2f) emissionTarget = random.Range(0.5f, 3.0f);
        if (random.Value() < 0.2f) lightTarget = random.Range(0.01f, 0.2f);
        // The darkness follows the light target: 0.1 gives an alpha of 0.8 - 0.3 = 0.5, and 0.01
        // gives 0.77. The weaker the torches, the darker the screen.
        if (faderGame)
            faderGame->color =
                Lerp(faderGame->color, Color{0.0f, 0.0f, 0.0f, 0.8f - 3.0f * lightTarget}, 0.15f);
        co_await NextFrame();
    }

    // 6. The torches are out.
    if (wind) {
        // The loop above only approaches its targets, and those stay above zero, so the flames and
        // lights must be set to exactly 0 here.
        for (const Handle<ParticleSystem>& ps : wind->affectedPS) {
            if (ps) ps->emissionRate = 0.0f;
        }
        for (const Handle<LightFlickerLink>& lf : wind->affectedLF) {
            if (lf) lf->originalIntensity = 0.0f;
        }
    }
    if (torchAudio) torchAudio->Stop();
    if (myEffectsAudio && fireExtinguish) {
        myEffectsAudio->Stop();
        myEffectsAudio->clip = fireExtinguish;
        myEffectsAudio->volume = 1.0f;
        myEffectsAudio->loop = false;
        myEffectsAudio->Play();
    }
    if (wind && wind->windEmmiter) wind->windEmmiter->Stop(true);
    if (zone) zone->SetActive(false);

    // 7. The howl dies and the dark closes in.
    for (float t = 0.0f; t < 1.0f;) {
        // A factor of 3 makes this last about a third of a second.
        t += 3.0f * frame();
        howl = wind ? wind->myAudio.Get() : nullptr;
        if (howl) howl->volume = Lerp(1.0f, 0.0f, t);
        if (faderGame) faderGame->color = Lerp(faderGame->color, Color::black, t);
        co_await NextFrame();
    }

    // 8. Straight to the night, or the story first.
    const bool storyIntro = introToggle && introToggle->IsOn();
    if (!storyIntro || isContinue) {
        LoadNight();
    } else {
        StartRoutine(Intro());
    }
}

bool Menu::Tapped() const {
    const Input& input = GetEngine().input;
    if (!input.Touches().empty() && input.Touches().front().phase == TouchPhase::Began) return true;
    return input.GetMouseButton();
}

Routine Menu::Intro() {
    Engine& engine = GetEngine();
    auto show = [](const Handle<Text>& text, bool on) {
        if (text) text->GetGameObject().SetActive(on);
    };
    auto playOnce = [this](const std::shared_ptr<const AudioClip>& clip) {
        if (myEffectsAudio && clip) myEffectsAudio->PlayOneShot(clip);
    };

    // 1, 2. The dark, then the first line.
    playOnce(introAmbience);
    co_await WaitForSeconds(1.0f);
    show(introText[0], true);
    co_await WaitForSeconds(2.5f);

    // 3. The lines come one by one; a tap shows them all.
    show(introText[1], true);
    constexpr std::array<float, 5> kLineTimes{2.85f, 3.85f, 5.85f, 6.7f, 11.8f};
    bool zombiePlayed = false;
    for (float t = 0.0f; t < 13.0f;) {
        t += engine.time.DeltaTime();
        for (size_t line = 0; line < kLineTimes.size(); ++line) {
            if (t > kLineTimes[line]) show(introText[line + 2], true);
        }
        if (t > 9.85f && !zombiePlayed) {
            playOnce(introZombie1);
            zombiePlayed = true;
        }
        if (Tapped()) {
            // All lines are activated first and given one frame before their typewriters are told
            // to finish.
            for (const Handle<Text>& line : introText) show(line, true);
            co_await NextFrame();
            for (const Handle<Text>& line : introText) {
                if (!line) continue;
                if (auto* writer = line->GetGameObject().GetComponentInChildren<TypeWriter>())
                    writer->InstantWrite();
            }
            // A tap before 9.85 s would skip the sound, so it is played here; the flag keeps it
            // from playing twice when the tap comes later.
            if (!zombiePlayed) playOnce(introZombie1);
            break;
        }
        co_await NextFrame();
    }

    // 4. The lines go.
    co_await WaitForSeconds(2.0f);
    for (const Handle<Text>& line : introText) show(line, false);
    co_await WaitForSeconds(1.0f);

    // 5, 6. The picture grows out of the dark and the bubble fades in over it.
    if (introImage) introImage->GetGameObject().SetActive(true);
    if (introImageSplash) introImageSplash->color = Color::black;
    const glm::vec3 scale = introImage ? introImage->GetTransform().LocalScale() : glm::vec3(1.0f);
    CanvasGroup* bubble =
        introBubble ? introBubble->GetGameObject().GetComponent<CanvasGroup>() : nullptr;
    // Made transparent while preparing the picture, so the bubble does not appear at full strength
    // when it is activated in the loop.
    if (bubble) bubble->alpha = 0.0f;
    playOnce(introZombie2);
    float a = 0.0f, s = 0.0f;
    for (float t = 0.0f; t < 1.0f;) {
        const float dt = engine.time.DeltaTime();
        // t covers four seconds, the time the picture takes to reach scale 1. The splash's factor
        // a is full after one second. The bubble waits for t > 0.25, just over one second in, and
        // its own factor s then needs half a second.
        t += 0.25f * dt;
        a = Clamp01(a + dt);
        if (introImageSplash)
            introImageSplash->color = Lerp(introImageSplash->color, Color::white, a);
        if (introImage)
            introImage->GetTransform().SetLocalScale(Lerp(scale, glm::vec3(1.0f), Clamp01(t)));
        if (t > 0.25f) {
            if (introBubble) introBubble->GetGameObject().SetActive(true);
            s += 2.0f * dt;
            // Fetched anew after each suspension, so no pointer from an earlier frame is used.
            bubble =
                introBubble ? introBubble->GetGameObject().GetComponent<CanvasGroup>() : nullptr;
            if (bubble) bubble->alpha = Lerp(0.0f, 1.0f, Clamp01(s));
        }
        co_await NextFrame();
    }

    // 7. A tap takes the player down.
    co_await WaitForSeconds(1.0f);
    show(tapText, true);
    while (!Tapped()) co_await NextFrame();
    LoadNight();
}

void Menu::PauseAudio() {
    // Hold and Release work as a pair on the same heldSounds and mixer; OnApplicationPause calls
    // one on leaving and the other on return.
    heldSounds.Hold(GetEngine(), audioMixer.get());
}

void Menu::ResumeAudio() {
    heldSounds.Release(audioMixer.get());
}

void Menu::OnApplicationPause(bool paused) {
    if (paused) {
        PauseAudio();
    } else {
        ResumeAudio();
    }
}

}  // namespace gk
