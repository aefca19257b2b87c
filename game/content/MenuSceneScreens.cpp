// The menu's canvas, in draw order: the gust's darkening of the view, the main screen, the
// settings and help screens over it, the consent window of the first start, the quit popup, the
// fader of the torches going out, the story intro over that, and the loading screen over
// everything.

#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/MenuSceneBuild.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/presentation/UIColor.h"
#include "game/presentation/UIFlicker.h"
#include "game/presentation/UIScale.h"
#include "game/shell/Menu.h"

namespace gk::content {
namespace {

// The listener holds a Handle and not the reference, because the button may still be clicked when
// the Menu is gone; the handle then gives null and the click does nothing. The handler must be a
// Menu method callable without arguments.
template <class Handler>
void OnClick(Button& button, Menu& menu, Handler handler) {
    button.onClick.AddListener([menu = Handle<Menu>(&menu), handler] {
        if (Menu* m = menu.Get()) (m->*handler)();
    });
}

// A screen's menu button lights and grows a little while its screen is open.
void ButtonEffects(MenuBuilder& b, Button& button, Menu::Screens screen) {
    // The screen's enum value is the slot in both of the Menu's effect arrays, so each array needs
    // room for every screen passed here.
    const size_t index = static_cast<size_t>(screen);
    SceneObject& object = button.GetGameObject();
    Text* caption = nullptr;
    for (Transform* child : object.GetTransform().Children()) {
        // Only direct children are searched, and the last one with a Text wins. A button without a
        // caption gets no colour effect and leaves its textColors slot as it was, but still gets
        // the scale below.
        if (Text* text = child->GetGameObject().GetComponent<Text>()) caption = text;
    }
    if (caption) {
        UIColor& color = caption->GetGameObject().AddComponent<UIColor>();
        color._text = caption;
        color._from = b.mt.ink;
        color._to = b.mt.lit;
        color._duration = 0.2f;
        color._resetOnStart = false;
        color._lerpCurve = AnimationCurve::Linear(0, 0, 1, 1);
        b.menu.textColors[index] = &color;
    }
    // The scale sits on the button itself, so the caption grows with it, while the colour effect
    // above touches the caption alone.
    UIScale& scale = object.AddComponent<UIScale>();
    scale._rectTransform = object.GetComponent<RectTransform>();
    scale._from = glm::vec3(1.0f);
    scale._to = glm::vec3(1.06f, 1.06f, 1.0f);
    scale._duration = 0.2f;
    scale._resetOnStart = false;
    b.menu.textScales[index] = &scale;
}

void BuildMainScreen(MenuBuilder& b, Transform* canvas) {
    UiBuilder& ui = b.ui;
    Menu& menu = b.menu;
    SceneObject& main = ui.Stretched("MainGUI", canvas);
    menu.menuGUI = &ui.Group(main, 0.0f, false);
    Transform* m = &main.GetTransform();
    // The name, a flame beside it that never stands still, and the line under it.
    ui.Label("Title", m, {{0, 1}, {70, -48}, {470, 100}}, "title", 76, TextAnchor::MiddleLeft,
             b.mt.title);
    UiImage& flame = ui.Image("TitleFlame", m, {{0, 1}, {470, -44}, {54, 78}}, b.mt.lit, "flame");
    flame.raycastTarget = false;
    flame.GetGameObject().AddComponent<UIFlicker>().seed = 3.0f;
    ui.Label("Tagline", m, {{0, 1}, {74, -142}, {600, 34}}, "tagline", 24, TextAnchor::MiddleLeft);

    // Continue, with the night it resumes under it; a new game, pulsing.
    Button& resume = ui.Control("ButtonContinue", m, {{0, 0.5f}, {70, 96}, {370, 92}}, "");
    // The button was made with an empty term, and its caption is added here by hand: it shares the
    // button with the night's line, and the Menu keeps a pointer to it.
    menu.continueText = &ui.Label("Caption", &resume.GetTransform(),
                                  {{0.5f, 1}, {0, -8}, {350, 48}}, "continue", 32);
    Text& night = ui.Label("ContinueNight", &resume.GetTransform(), {{0.5f, 0}, {0, 8}, {350, 32}},
                           "night", 22, TextAnchor::MiddleCenter, b.mt.lit);
    // Relies on the LocalizedText that a label made with a term carries. The 1 is a starting value
    // for the term's NUMBER, and the line is hidden right after.
    night.GetGameObject().GetComponent<LocalizedText>()->SetParameterValue("NUMBER", "1", false);
    night.GetGameObject().SetActive(false);
    menu.continueNightText = &night;
    OnClick(resume, menu, &Menu::OnClickContinueGame);
    Button& fresh = ui.Control("ButtonNewGame", m, {{0, 0.5f}, {70, 0}, {370, 78}}, "newGame", 30);
    ScalePulseUIObject& pulse = fresh.GetGameObject().AddComponent<ScalePulseUIObject>();
    // The pulse starts at full size and only grows, so the button is never smaller than laid out:
    // its width of 370 swells to about 385.
    pulse.scaleMin = glm::vec3(1.0f);
    pulse.scaleMax = glm::vec3(1.04f, 1.04f, 1.0f);
    pulse.pulseDuration = 1.1f;
    menu.newGameScale = &pulse;
    OnClick(fresh, menu, &Menu::OnClickStartNewGame);

    // Told on the first screen that nothing will be kept when the saves cannot be written.
    Text& notice = ui.Label("SavesReadOnlyNotice", m, {{0, 0}, {70, 22}, {1000, 36}},
                            "savesReadOnly", 22, TextAnchor::MiddleLeft, b.mt.warning);
    notice.GetGameObject().SetActive(false);
    menu.savesReadOnlyNotice = &notice;

    // The rest, two by two.
    struct Entry {
        const char* name;
        const char* term;
        void (Menu::*handler)();
    };
    // The order of the rows fixes both the place of each button and, through the index tests in
    // the loop, which ones get effects.
    const Entry entries[] = {
        {"ButtonSettings", "settings", &Menu::OnClickSettings},
        {"ButtonHelp", "help", &Menu::OnClickHelp},
        {"ButtonAchievements", "achievements", &Menu::OnClickGameCenter},
        {"ButtonLeaderboard", "leaderboard", &Menu::OnClickLeaderboard},
        {"ButtonRateUs", "rate", &Menu::OnClickRateUs},
        {"ButtonQuit", "quit", &Menu::OnClickQuit},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        // The remainder picks the column and the quotient the row, with 10 left between buttons of
        // 180 by 64. ButtonLeaderboard, at index 3, lands at x 260 and y -166; ButtonQuit, at
        // index 5, at x 260 and y -240.
        const float x = 70.0f + static_cast<float>(i % 2) * 190.0f;
        const float y = -92.0f - static_cast<float>(i / 2) * 74.0f;
        Button& button =
            ui.Control(entries[i].name, m, {{0, 0.5f}, {x, y}, {180, 64}}, entries[i].term, 21);
        OnClick(button, menu, entries[i].handler);
        // The numbers 0, 1 and 5 are positions in entries: settings, help and quit. Reordering the
        // table means changing them too, or the wrong button lights up for a screen. The other
        // three get no effects.
        if (i == 0) ButtonEffects(b, button, Menu::Screens::options);
        if (i == 1) ButtonEffects(b, button, Menu::Screens::help);
        if (i == 5) ButtonEffects(b, button, Menu::Screens::quitpopup);
    }
}

void BuildQuitPopup(MenuBuilder& b, Transform* canvas) {
    UiBuilder& ui = b.ui;
    SceneObject& popup = ui.Screen("QuitGUI", canvas, 0.7f);
    // The Menu knows this popup as pauseGUI.
    b.menu.pauseGUI = &ui.Group(popup, 0.0f, false);
    Transform* p = &popup.GetTransform();
    // The panel is made before the question and the buttons because later siblings draw over
    // earlier ones. The dim colour is taken apart to give it an alpha of its own.
    ui.Image("Panel", p, {{0.5f, 0.5f}, {0, 0}, {640, 300}},
             {b.mt.dim.r, b.mt.dim.g, b.mt.dim.b, 0.97f}, "button");
    ui.Label("Question", p, {{0.5f, 0.5f}, {0, 70}, {600, 70}}, "quitQuestion", 40);
    // The two buttons are 250 wide with centres 280 apart, which leaves 30 between leaving and
    // staying.
    OnClick(ui.Control("ButtonAcceptQuit", p, {{0.5f, 0.5f}, {-140, -60}, {250, 84}}, "quitLeave"),
            b.menu, &Menu::OnClickButtonAcceptQuit);
    OnClick(ui.Control("ButtonCancelQuit", p, {{0.5f, 0.5f}, {140, -60}, {250, 84}}, "quitStay"),
            b.menu, &Menu::OnClickButtonCancelQuit);
}

void BuildHelpScreen(MenuBuilder& b, Transform* canvas) {
    UiBuilder& ui = b.ui;
    SceneObject& help = ui.Screen("HelpGUI", canvas, 1.0f);
    b.menu.helpGUI = &ui.Group(help, 0.0f, false);
    Transform* h = &help.GetTransform();
    ui.Label("Title", h, {{0.5f, 1}, {0, -40}, {600, 70}}, "help", 48);
    ui.Label("Body", h, {{0.5f, 0.5f}, {0, 30}, {960, 380}}, "helpText", 27,
             TextAnchor::UpperCenter);
    // The settings screen's back button calls the same handler, so OnClickBack has to serve both
    // screens.
    OnClick(ui.Control("ButtonBackHelp", h, {{0.5f, 0}, {0, 40}, {280, 84}}, "back", 30), b.menu,
            &Menu::OnClickBack);
}

void BuildConsentWindow(MenuBuilder& b, Transform* canvas) {
    UiBuilder& ui = b.ui;
    SceneObject& window = ui.Screen("GDPRWindow", canvas, 0.94f);
    Transform* w = &window.GetTransform();
    ui.Image("Panel", w, {{0.5f, 0.5f}, {0, 0}, {900, 430}}, b.mt.dim, "button");
    ui.Label("Title", w, {{0.5f, 0.5f}, {0, 145}, {820, 70}}, "consentTitle", 40,
             TextAnchor::MiddleCenter, b.mt.title);
    ui.Label("Body", w, {{0.5f, 0.5f}, {0, 10}, {800, 180}}, "consentText", 25,
             TextAnchor::UpperCenter);
    OnClick(ui.Control("ButtonPrivacyPolicy", w, {{0.5f, 0.5f}, {-170, -135}, {300, 80}},
                       "privacyPolicy", 24),
            b.menu, &Menu::OnClickPrivacyPolicy);
    OnClick(ui.Control("ButtonAcceptGDPR", w, {{0.5f, 0.5f}, {170, -135}, {300, 80}},
                       "consentAccept", 30),
            b.menu, &Menu::OnClickAcceptGDPR);
    // This window has no group of its own, unlike the help screen and the quit popup: it is shown
    // and hidden by activating the whole object, which the Menu reaches through gdprWindow.
    window.SetActive(false);
    b.menu.gdprWindow = &window;
}

void BuildLoadingScreen(MenuBuilder& b, Transform* canvas) {
    UiBuilder& ui = b.ui;
    SceneObject& loading = ui.Screen("FaderLoading", canvas, 1.0f);
    Transform* l = &loading.GetTransform();
    UiImage& flame = ui.Image("Flame", l, {{0.5f, 0.5f}, {0, 40}, {70, 100}}, b.mt.lit, "flame");
    flame.raycastTarget = false;
    flame.GetGameObject().AddComponent<UIFlicker>();
    ui.Label("Caption", l, {{0.5f, 0.5f}, {0, -60}, {600, 50}}, "loading", 30);
    // Hidden as a whole object too, so the flame and the caption come and go with it.
    loading.SetActive(false);
    b.menu.faderLoading = &loading;
}

}  // namespace

// Siblings draw in the order they are made, so the sequence of calls here is the stacking order,
// and moving one changes what covers what. It also sets b.canvas, b.settingsScreen and
// b.introLayer for the builders that follow.
void BuildMenuScreens(MenuBuilder& b) {
    UiBuilder& ui = b.ui;
    SceneObject& canvasObject = ui.Canvas("MenuCanvas");
    Transform* canvas = &canvasObject.GetTransform();
    b.canvas = canvas;
    // A gust darkens the view behind the screens.
    SceneObject& gust = ui.Stretched("WindFader", canvas);
    RawImage& windFader = gust.AddComponent<RawImage>();
    windFader.color = {0, 0, 0, 0};
    // The image stretches over the whole canvas, so it must not take the pointer, or it could
    // catch clicks meant for the controls.
    windFader.raycastTarget = false;
    gust.SetActive(false);
    // The gallery has to be built before this for the wind to be found. Without a wind the fader
    // is left unconnected, and stays inactive and transparent.
    if (b.menu.wind) b.menu.wind->fader = &windFader;

    BuildMainScreen(b, canvas);
    // An empty layer that keeps the settings screen's place between the main screen and help.
    // BuildSettingsScreen fills it later, yet its controls still draw here and not on top of
    // everything.
    b.settingsScreen = &ui.Stretched("SettingsLayer", canvas).GetTransform();
    BuildHelpScreen(b, canvas);
    // The quit popup over the consent window too: the back key asks to quit there as well.
    BuildConsentWindow(b, canvas);
    BuildQuitPopup(b, canvas);
    // The torches going out darken everything under the intro.
    SceneObject& fader = ui.Stretched("FaderGame", canvas);
    RawImage& faderGame = fader.AddComponent<RawImage>();
    // Black with zero alpha: activating the object alone darkens nothing until the alpha is
    // raised.
    faderGame.color = {0, 0, 0, 0};
    faderGame.raycastTarget = false;
    fader.SetActive(false);
    b.menu.faderGame = &faderGame;
    // Made after the fader so that the intro stays readable over the darkened menu, and before the
    // loading screen so that the latter covers it, although the layer is filled only once this
    // function has returned.
    b.introLayer = &ui.Stretched("IntroLayer", canvas).GetTransform();
    BuildLoadingScreen(b, canvas);
}

}  // namespace gk::content
