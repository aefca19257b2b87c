// The menu as a player meets it, through the headless game and scripts that tap the screen: the
// loader, the first start's consent and story, continue and new game across restarts, the back
// key on every screen, the links, the games service's screens with their sign-in, and the
// settings kept from one run to the next.

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/content/MenuSceneTuning.h"
#include "game/night/Game.h"
#include "game/presentation/UIFlicker.h"
#include "game/progress/PlayerSettings.h"
#include "game/shell/Menu.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ScreenProbe.h"

namespace gk {
namespace {

using Screens = Menu::Screens;

// Plays the menu in a headless app by scripts of waits, clicks and taps, then compares the menu's
// objects, the saved preferences and the state line with what a player should meet. Each call of
// Open starts another run over the saves the test has made so far, which is how the restart tests
// work. References to the menu or the preferences belong to one run, so the tests fetch them again
// after opening. The waits are tuned to the loader, fades, story and gust, so a change to those
// timings has to be matched here.
class MenuFlowTest : public test::AppTest {
protected:
    // The device speaks English unless a test says otherwise; whatever it spoke before comes back.
    void SetUp() override {
        AppTest::SetUp();
        // The value is copied into a string because the pointer from getenv may no longer hold
        // once setenv has changed the variable.
        if (const char* before = std::getenv("LC_ALL")) locale = before;
        // The last argument lets the call replace a value that is already set; with 0 a machine's
        // own LC_ALL would win and the English texts would not match.
        setenv("LC_ALL", "en_GB.UTF-8", 1);
    }
    void TearDown() override {
        AppTest::TearDown();
        // The optional tells a variable that was not set from one set to an empty text, so that
        // each is put back as it was.
        if (locale) {
            setenv("LC_ALL", locale->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    // Empty when LC_ALL was not set before the test.
    std::optional<std::string> locale;
    // The size goes both to the app's options and to the headless screen, so the two agree. The
    // saved preferences are not touched here: a second call in a test finds what the first run
    // kept.
    void Open(glm::ivec2 size = {1280, 720}, std::string gamesService = "ok") {
        Options options;
        options.seed = 7;
        options.size = size;
        options.gamesService = std::move(gamesService);
        HeadlessOptions headless;
        headless.screenSize = size;
        OpenApp(options, headless);
    }
    // A run of the app that has been started before: the consent accepted, the saved night set.
    void OpenAfterFirstStart(int savedProgress = 0, glm::ivec2 size = {1280, 720}) {
        // The first run exists only to have preferences to write to. They must be saved before the
        // second run starts, since that run reads them to decide between the consent window and
        // the main screen.
        Open(size);
        PlayerPreferences& prefs = *PlayerPreferences::Instance();
        prefs.SetIsFirstStart(false);
        prefs.SetSavedProgress(savedProgress);
        prefs.SavePrefs();
        Open(size);
        // Long enough for the loader to give way to the menu. A failed ASSERT here leaves only
        // this helper, not the test that called it.
        ASSERT_EQ(Play("wait 3.2\n"), 0);
        ASSERT_NE(TheMenu(), nullptr);
    }
    Menu* TheMenu() { return app->GetEngine().scene.FindObjectOfType<Menu>(); }
    Engine& TheEngine() { return app->GetEngine(); }
    // The tests use 0 for the loader, 1 for the menu and 2 for the night.
    int Scene() { return TheEngine().scenes.ActiveBuildIndex(); }
    SceneObject* Named(const char* name) { return TheEngine().scene.Find(name); }
    // The cast holds because Open starts the app with headless options.
    HeadlessPlatform& Device() { return static_cast<HeadlessPlatform&>(TheEngine().GetPlatform()); }
    // A touch at a share of the way along a slider's bar.
    std::string TouchAlong(const char* slider, float share) {
        // The bar is measured at the time of the call, so the slider's screen has to be open
        // already. With a bar from x 100 and 400 wide, a share of 0.25 taps at x 200, halfway up
        // the bar.
        const Rect bar = Named(slider)->GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 at{bar.x + bar.width * share, bar.y + bar.height * 0.5f};
        return "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\n";
    }
};

// One run is carried from the loader into the night without shortcuts, so each step starts from
// where the one before left the menu; a wait changed early on shifts all that follows up to the
// restart.
TEST_F(MenuFlowTest, TheWholeFirstStartGoesFromTheLoaderThroughConsentAndTheStoryIntoNightOne) {
    Open();
    // The loader: the game's name over a flame that changes every frame.
    ASSERT_EQ(Play("wait 1\n"), 0);
    ASSERT_EQ(Scene(), 0);
    EXPECT_EQ(Named("Title")->GetComponent<Text>()->text, "Gloamkeep");
    Transform& flame = Named("Flame")->GetTransform();
    glm::vec3 before = flame.LocalScale();
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_EQ(Play("frames 1\n"), 0);
        EXPECT_NE(flame.LocalScale(), before) << "frame " << frame;
        // Moved on each time, so that every frame is compared with the one just before it and not
        // with the first.
        before = flame.LocalScale();
    }

    // The menu opens on the consent window, the main screen hidden behind it.
    ASSERT_EQ(Play("wait 2\n"), 0);
    ASSERT_EQ(Scene(), 1);
    Menu& menu = *TheMenu();
    EXPECT_TRUE(menu.IsConsentShown());
    EXPECT_FALSE(menu.menuGUI->GetGameObject().ActiveSelf());
    EXPECT_NE(app->StateLine().find("\"screen\":\"consent\""), std::string::npos);
    EXPECT_TRUE(PlayerPreferences::Instance()->IsFirstStart());
    // The back key asks to quit over the consent window too; staying returns to it.
    ASSERT_EQ(Play("back\nwait 0.3\n"), 0);
    EXPECT_EQ(menu.currentScreen, Screens::quitpopup);
    ASSERT_EQ(Play("click ButtonCancelQuit\nwait 0.3\n"), 0);
    EXPECT_NE(app->StateLine().find("\"screen\":\"consent\""), std::string::npos);
    ASSERT_EQ(Play("click ButtonAcceptGDPR\n"), 0);
    EXPECT_FALSE(menu.IsConsentShown());
    EXPECT_FALSE(PlayerPreferences::Instance()->IsFirstStart());
    // The check above asks the preferences object; this one asks for the value by its key.
    EXPECT_FALSE(PlayerPreferences::GetBoolValue("isFirstStart", true, "True")) << "saved at once";
    EXPECT_EQ(menu.currentScreen, Screens::intro);
    EXPECT_TRUE(menu.faderGame->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu.faderGame->color, Color::black);

    // The story: a line, then the next; a tap shows all seven, written out at once.
    ASSERT_EQ(Play("wait 3.6\n"), 0);
    EXPECT_TRUE(menu.introText[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu.introText[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu.introText[6]->GetGameObject().ActiveSelf());
    // The second line is on screen, but its text is still shorter than the whole translation.
    EXPECT_NE(menu.introText[1]->text, Localization::Instance().Translate("intro2"))
        << "still being typed";
    ASSERT_EQ(Play("tap 640 360\nframes 3\n"), 0);
    for (size_t line = 0; line < menu.introText.size(); ++line) {
        EXPECT_TRUE(menu.introText[line]->GetGameObject().ActiveSelf()) << line;
        // The texts count from 0 and their translation keys from 1: index 0 is intro1, index 6 is
        // intro7.
        EXPECT_EQ(menu.introText[line]->text,
                  Localization::Instance().Translate("intro" + std::to_string(line + 1)));
    }
    // Two seconds later the lines go; then the picture and its bubble, then the prompt.
    ASSERT_EQ(Play("wait 2.1\n"), 0);
    EXPECT_FALSE(menu.introText[0]->GetGameObject().ActiveSelf());
    ASSERT_EQ(Play("wait 1.1\n"), 0);
    EXPECT_TRUE(menu.introImage->GetGameObject().ActiveSelf());
    // This tap comes before the prompt is up and must not load the night, unlike the same tap
    // further down.
    ASSERT_EQ(Play("tap 640 360\nframes 2\n"), 0);
    EXPECT_EQ(Scene(), 1) << "the picture plays out before a tap goes down";
    ASSERT_EQ(Play("wait 5.1\n"), 0);
    EXPECT_TRUE(menu.introBubble->GetGameObject().ActiveSelf());
    // An ASSERT, because the tap that starts the night means nothing unless the prompt is showing.
    ASSERT_TRUE(menu.tapText->GetGameObject().ActiveSelf());
    EXPECT_EQ(Play("back\nframes 2\n"), 0);
    EXPECT_EQ(menu.currentScreen, Screens::intro) << "the back key leaves no intro";

    ASSERT_EQ(Play("tap 640 360\nframes 2\n"), 0);
    ASSERT_EQ(Scene(), 2);
    EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), 0);
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    ASSERT_NE(Game::Instance(), nullptr);
    EXPECT_TRUE(Game::Instance()->isGame);

    // The next start opens on the main screen.
    Open();
    ASSERT_EQ(Play("wait 3.2\n"), 0);
    EXPECT_FALSE(TheMenu()->IsConsentShown());
    EXPECT_EQ(TheMenu()->currentScreen, Screens::main);
    ASSERT_EQ(Play("wait 0.3\n"), 0);
    EXPECT_TRUE(TheMenu()->menuGUI->interactable);
    EXPECT_NE(app->StateLine().find("\"screen\":\"main\""), std::string::npos);
}

// A run begun at a night of its own (`--night 5`, won) reaches the menu before the consent was
// ever given: the first start still goes down into the first night, not past the last one.
TEST_F(MenuFlowTest, AFirstStartAfterANightPlayedFromTheCommandLineGoesDownIntoNightOne) {
    Open();
    // Nights are counted from 0, so the five nights are 0 to 4 and 5 is one past the last.
    PlayerPreferences::Instance()->SetCurrentNight(5);
    // The tap writes out all the lines at once. The 9 seconds after it cover the lines' two
    // seconds, the picture and the prompt, which the test above steps through in 2.1, 1.1 and 5.1
    // seconds, 8.3 in all.
    ASSERT_EQ(Play("wait 3\nclick ButtonAcceptGDPR\nwait 3.6\ntap 640 360\nframes 3\nwait 9\n"), 0);
    ASSERT_TRUE(TheMenu()->tapText->GetGameObject().ActiveSelf());
    ASSERT_EQ(Play("tap 640 360\nframes 2\n"), 0);
    ASSERT_EQ(Scene(), 2);
    EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), 0);
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    // The state line counts nights from 1, so the stored 0 reads as 1 here.
    EXPECT_NE(app->StateLine().find("\"night\":1,"), std::string::npos) << app->StateLine();
}

// A saved progress of 2 means two nights are behind the player, so the button names and starts the
// third.
TEST_F(MenuFlowTest, ContinueResumesTheSavedNightAfterARestartWithoutTheStory) {
    OpenAfterFirstStart(2);
    Menu& menu = *TheMenu();
    ASSERT_EQ(Play("wait 0.3\n"), 0);
    EXPECT_EQ(menu.continueNightText->text, "Night 3");
    // The story's toggle is on, so it is continuing, not the setting, that skips the story.
    ASSERT_TRUE(menu.introToggle->IsOn());
    ASSERT_EQ(Play("click ButtonContinue\n"), 0);
    EXPECT_EQ(menu.currentScreen, Screens::intro);
    EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), 2);
    // The gust: the torches' flames and lights go out, then the night is loaded.
    ASSERT_EQ(Play("wait 2.05\n"), 0);
    ASSERT_EQ(Scene(), 1);
    for (const auto& light : menu.wind->affectedLF) EXPECT_FLOAT_EQ(light->originalIntensity, 0.0f);
    for (const auto& flame : menu.wind->affectedPS) EXPECT_FLOAT_EQ(flame->emissionRate, 0.0f);
    for (const char* torch : {"Torch1", "Torch2"}) {
        for (Transform* part : Named(torch)->GetTransform().Children()) {
            // A torch has other parts besides its flame; only the flame's first child, the glowing
            // heart, is looked at.
            if (part->GetGameObject().name != "Flame") continue;
            EXPECT_FALSE(part->Children()[0]->GetGameObject().ActiveSelf())
                << torch << ": its glowing heart goes out with its flame";
        }
    }
    EXPECT_FALSE(menu.torchAudio->IsPlaying());
    EXPECT_FALSE(menu.eyes->isActive) << "no more eyes once the gust comes";
    ASSERT_EQ(Play("wait 0.4\n"), 0);
    ASSERT_EQ(Scene(), 2);
    EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), 2);
}

TEST_F(MenuFlowTest, SavesThatCannotBeWrittenAreToldOnTheMainScreenAndOnlyThen) {
    OpenAfterFirstStart();
    ASSERT_EQ(Play("wait 0.3\n"), 0);
    EXPECT_FALSE(Named("SavesReadOnlyNotice")) << "writable saves: no notice";

    // The same saves as a run finds them that may only read them.
    const std::filesystem::path copy = dir / "read-only";
    std::filesystem::create_directory(copy);
    std::filesystem::copy_file(dir / "prefs.db", copy / "prefs.db");
    PreferenceStore readOnly;
    ASSERT_EQ(readOnly.Open((copy / "prefs.db").string(), PreferenceStore::Access::ReadOnly).status,
              PreferenceStore::OpenStatus::ReadOnly);
    PreferenceStore* own = PlayerPreferences::GetPreferenceStore();
    // From here until the run's own store is put back there must be no ASSERT: a failing one would
    // leave the test at once, and the preferences would go on pointing to a local store that no
    // longer exists. The results are gathered first and checked afterwards.
    PlayerPreferences::SetPreferenceStore(&readOnly);
    // Loading the active scene again builds the menu anew, this time with the read-only store in
    // place.
    TheEngine().scenes.LoadScene(TheEngine().scenes.ActiveBuildIndex());
    const int status = Play("wait 0.5\n");
    SceneObject* notice = Named("SavesReadOnlyNotice");
    // A missing notice gives a null text here instead of a crash, so the store is still put back
    // and the ASSERT below reports it.
    const Text* text = notice ? notice->GetComponent<Text>() : nullptr;
    const bool drawn = text && test::ScreenProbe(TheEngine()).IsDrawn(*text);
    const Rect where = notice ? notice->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    PlayerPreferences::SetPreferenceStore(own);
    ASSERT_EQ(status, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "The saves cannot be written: progress made now will not be kept.");
    EXPECT_TRUE(drawn);
    // The notice may not run off the left, top or right edge of the screen, which is 1280 wide by
    // default.
    EXPECT_GE(where.x, 0.0f);
    EXPECT_GE(where.y, 0.0f);
    EXPECT_LE(where.x + where.width, 1280.0f);
}

// The two ends of the range: a saved 0 is shown as Night 1 and a saved 4 as Night 5. Continuing
// takes the saved progress as the current night and leaves the saved value as it was.
TEST_F(MenuFlowTest, ContinueNamesAndResumesTheFirstAndTheLastNight) {
    for (const int saved : {0, 4}) {
        SCOPED_TRACE(saved);
        OpenAfterFirstStart(saved);
        EXPECT_EQ(TheMenu()->continueNightText->text, "Night " + std::to_string(saved + 1));
        // 2.5 seconds is just past the gust, after which the night is loaded.
        ASSERT_EQ(Play("wait 0.3\nclick ButtonContinue\nwait 2.5\n"), 0);
        ASSERT_EQ(Scene(), 2);
        EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), saved);
        EXPECT_EQ(PlayerPreferences::Instance()->SavedProgress(), saved);
    }
}

TEST_F(MenuFlowTest, ANewGameStartsOverAndPlaysTheStoryWhileItsToggleIsOn) {
    OpenAfterFirstStart(3);
    Menu& menu = *TheMenu();
    ASSERT_EQ(Play("wait 0.3\nclick ButtonNewGame\n"), 0);
    EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), 0);
    EXPECT_EQ(PlayerPreferences::Instance()->SavedProgress(), 0);
    EXPECT_FALSE(menu.newGameScale->IsEnabled());
    // Without the story the night would be loaded after 2.5 seconds, as further down, so still
    // being in the menu after 4 shows that the story is playing.
    ASSERT_EQ(Play("wait 4\n"), 0);
    EXPECT_EQ(Scene(), 1);
    EXPECT_TRUE(menu.introText[0]->GetGameObject().ActiveSelf());

    // With the story switched off a new game goes straight down.
    OpenAfterFirstStart(3);
    // The back key closes the settings before New Game is clicked, and the wait after it lets the
    // main screen take clicks again.
    ASSERT_EQ(Play("wait 0.3\nclick ButtonSettings\nwait 0.3\nclick IntroToggle\nback\nwait 0.3\n"
                   "click ButtonNewGame\nwait 2.5\n"),
              0);
    EXPECT_EQ(Scene(), 2);
    EXPECT_FALSE(PlayerSettings::Instance()->storyIntro);
}

TEST_F(MenuFlowTest, TheBackKeyLeadsBackFromEveryScreen) {
    OpenAfterFirstStart();
    Menu& menu = *TheMenu();
    ASSERT_EQ(Play("wait 0.3\nback\nframes 2\n"), 0);
    EXPECT_EQ(menu.currentScreen, Screens::quitpopup) << "back on the main screen asks to quit";
    EXPECT_TRUE(menu.pauseGUI->GetGameObject().ActiveSelf());
    // On the quit popup the back key means staying: it closes the popup and does not quit.
    ASSERT_EQ(Play("back\nwait 0.4\n"), 0);
    EXPECT_EQ(menu.currentScreen, Screens::main);
    EXPECT_FALSE(menu.pauseGUI->GetGameObject().ActiveSelf());
    for (const char* button : {"ButtonSettings", "ButtonHelp"}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(Play(std::string("click ") + button + "\nwait 0.3\n"), 0);
        // Both buttons share this loop, so it checks only that the main screen was left; the
        // checks after the back key look at both windows.
        EXPECT_NE(menu.currentScreen, Screens::main);
        ASSERT_EQ(Play("back\nwait 0.4\n"), 0);
        EXPECT_EQ(menu.currentScreen, Screens::main);
        EXPECT_FALSE(menu.settingsGUI->GetGameObject().ActiveSelf());
        EXPECT_FALSE(menu.helpGUI->GetGameObject().ActiveSelf());
    }
    // The games service's screen takes the back key while it is up.
    ASSERT_EQ(Play("click ButtonAchievements\nframes 1\n"), 0);
    EXPECT_NE(app->StateLine().find("\"gamesServiceScreen\":\"achievements\""), std::string::npos);
    ASSERT_EQ(Play("back\nframes 2\n"), 0);
    EXPECT_NE(app->StateLine().find("\"gamesServiceScreen\":\"none\""), std::string::npos);
    EXPECT_EQ(menu.currentScreen, Screens::main) << "no quit popup behind it";
    // The back controls of the screens do as the back key.
    ASSERT_EQ(Play("click ButtonHelp\nwait 0.3\nclick ButtonBackHelp\nwait 0.3\n"
                   "click ButtonSettings\nwait 0.3\nclick ButtonBackSettings\nwait 0.3\n"
                   "click ButtonQuit\nwait 0.3\nclick ButtonCancelQuit\nwait 0.3\n"),
              0);
    EXPECT_EQ(menu.currentScreen, Screens::main);
    // Quitting comes last, as it ends the run the steps above need.
    ASSERT_EQ(Play("click ButtonQuit\nwait 0.3\nclick ButtonAcceptQuit\n"), 0);
    EXPECT_TRUE(TheEngine().IsQuitting());
}

TEST_F(MenuFlowTest, SentToTheBackgroundTheMenusSoundsHoldWhereTheyAre) {
    OpenAfterFirstStart();
    Menu& menu = *TheMenu();
    ASSERT_TRUE(menu.myAudio->IsPlaying());
    // Taken before the app goes to the background, to tell music that was held from music that ran
    // on or started over.
    const float at = menu.myAudio->GetTime();
    ASSERT_EQ(Play("background\nframes 10\n"), 0);
    EXPECT_FALSE(menu.myAudio->IsPlaying());
    EXPECT_FALSE(menu.torchAudio->IsPlaying());
    EXPECT_EQ(menu.audioMixer->Gain(), 0.0f);
    ASSERT_EQ(Play("foreground\nframes 1\n"), 0);
    EXPECT_TRUE(menu.myAudio->IsPlaying());
    EXPECT_TRUE(menu.torchAudio->IsPlaying());
    EXPECT_NEAR(menu.myAudio->GetTime(), at, 0.1f) << "the music goes on where it was";
    EXPECT_GT(menu.audioMixer->Gain(), 0.0f);
}

TEST_F(MenuFlowTest, OpeningAScreenAgainDoesNothingAndAnotherClosesTheOldOneFirst) {
    OpenAfterFirstStart();
    Menu& menu = *TheMenu();
    ASSERT_EQ(Play("wait 0.3\nclick ButtonSettings\nwait 0.4\n"), 0);
    ASSERT_EQ(menu.currentScreen, Screens::options);
    // The handler is called directly, as if the button had been pressed with its screen already
    // open. A fade begun again would leave the alpha below 1 after the single frame that follows.
    menu.OnClickSettings();
    ASSERT_EQ(Play("frames 1\n"), 0);
    EXPECT_FLOAT_EQ(menu.settingsGUI->alpha, 1.0f) << "no fade starts over";
    // Help is opened straight from the settings, without going back to the main screen; the wait
    // gives the old window time to fade out and the new one to come in.
    menu.OnClickHelp();
    ASSERT_EQ(Play("wait 0.4\n"), 0);
    EXPECT_EQ(menu.currentScreen, Screens::help);
    EXPECT_FALSE(menu.settingsGUI->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu.helpGUI->GetGameObject().ActiveSelf());
}

TEST_F(MenuFlowTest, ANarrowScreenStepsTheCameraBack) {
    // Read from the tuning, so that moving the camera there does not break this test.
    const glm::vec3 at = content::MenuSceneTuning{}.cameraAt;
    struct Case {
        glm::ivec2 size;
        float back;
    };
    // The camera steps back 2.5 for each unit the screen's aspect falls short of 1.6. 1280 by 720
    // is about 1.78, wide enough, so 0; 960 by 720 is 1.33, short by 0.267, so about 0.667.
    for (const Case c : {Case{{1280, 720}, 0.0f}, Case{{960, 720}, (1.6f - 4.0f / 3.0f) * 2.5f}}) {
        SCOPED_TRACE(c.size.x);
        OpenAfterFirstStart(0, c.size);
        const glm::vec3 camera = Camera::Main(TheEngine())->GetTransform().Position();
        // Stepping back lowers z; x stays as tuned.
        EXPECT_NEAR(camera.z, at.z - c.back, 1e-4f);
        EXPECT_NEAR(camera.x, at.x, 1e-4f);
    }
}

TEST_F(MenuFlowTest, RatingAndThePrivacyPolicyOpenTheConfiguredLinks) {
    Open();
    // The link is clicked before consent is accepted, since accepting closes the window that holds
    // it.
    ASSERT_EQ(Play("wait 3.2\nclick ButtonPrivacyPolicy\nclick ButtonAcceptGDPR\n"), 0);
    EXPECT_EQ(Device().OpenedURLs(),
              (std::vector<std::string>{std::string(Menu::kPrivacyPolicyUrl)}))
        << "the consent window's link";
    OpenAfterFirstStart();
    ASSERT_EQ(Play("wait 0.3\nclick ButtonRateUs\nclick ButtonSettings\nwait 0.3\n"
                   "click ButtonPrivacy\n"),
              0);
    // The whole list is compared, in the order of the clicks, so the link opened in the earlier
    // run may not appear in it.
    EXPECT_EQ(Device().OpenedURLs(),
              (std::vector<std::string>{std::string(Menu::kStorePageUrl),
                                        std::string(Menu::kPrivacyPolicyUrl)}));
    EXPECT_NE(app->StateLine().find("\"openedURLs\":[\"" + std::string(Menu::kStorePageUrl)),
              std::string::npos);
    EXPECT_EQ(Menu::kStorePageUrl.substr(0, 8), "https://");
    EXPECT_EQ(Menu::kPrivacyPolicyUrl.substr(0, 8), "https://");
}

TEST_F(MenuFlowTest, TheGamesServicesScreensSignInWhenAskedAndShowTheProgress) {
    // The first start is passed by hand here because OpenAfterFirstStart would open the app with a
    // games service that accepts the sign-in. Both runs get the one that refuses.
    Open({1280, 720}, "fail");
    PlayerPreferences& prefs = *PlayerPreferences::Instance();
    prefs.SetIsFirstStart(false);
    prefs.SavePrefs();
    Open({1280, 720}, "fail");
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    ASSERT_FALSE(PlayerPreferences::Instance()->isAutenthicated);
    // Refused: logged, nothing shown.
    {
        // The capture lives only for this click, and the five frames give the refusal time to
        // arrive.
        LogCapture log;
        ASSERT_EQ(Play("click ButtonAchievements\nframes 5\n"), 0);
        EXPECT_TRUE(log.Contains("Failed to authenticate"));
        EXPECT_FALSE(app->GetGamesService()->IsShowingUI());
    }
    // Signed in on demand, then shown, each achievement with its progress.
    LocalGamesService& service = *app->GetGamesService();
    // The running service is switched over without a restart, so the next click has to try the
    // sign-in again although the last one was refused.
    service.SetMode(LocalGamesService::Mode::Ok);
    ASSERT_EQ(Play("click ButtonAchievements\n"), 0);
    EXPECT_FALSE(service.IsShowingUI()) << "the sign-in answers a few frames later";
    ASSERT_EQ(Play("frames 5\n"), 0);
    EXPECT_TRUE(PlayerPreferences::Instance()->isAutenthicated);
    ASSERT_TRUE(service.IsShowingUI());
    const SceneObject* row = Named("Achievement_boom50");
    ASSERT_NE(row, nullptr);
    // Without this flag a row that has no Status child would pass with its progress never checked.
    bool found = false;
    for (Transform* child : row->GetTransform().Children()) {
        if (child->GetGameObject().name == "Status") {
            EXPECT_EQ(child->GetGameObject().GetComponent<Text>()->text, "0 / 50");
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // The achievements screen is closed first, so that the leaderboard's button can be reached.
    ASSERT_EQ(Play("click ButtonCloseService\nframes 1\nclick ButtonLeaderboard\nframes 1\n"), 0);
    EXPECT_NE(app->StateLine().find("\"gamesServiceScreen\":\"leaderboard\""), std::string::npos);
}

TEST_F(MenuFlowTest, SettingsChosenOnTheScreenAreKeptForTheNextRun) {
    OpenAfterFirstStart();
    ASSERT_EQ(Play("wait 0.3\nclick ButtonSettings\nwait 0.3\n"), 0);
    // Both sliders are measured while this script is being put together, which is why the settings
    // were opened by a script of their own before it.
    ASSERT_EQ(Play(TouchAlong("MusicVolume", 0.25f) + TouchAlong("Brightness", 1.0f) +
                   "click Captions\nclick QualityLow\nclick Language_de\nclick Vibration\n"),
              0);
    PlayerSettings& settings = *PlayerSettings::Instance();
    EXPECT_NEAR(settings.musicVolume, 0.25f, 0.01f);
    // The far end of the brightness bar stands for 2, not 1.
    EXPECT_FLOAT_EQ(settings.brightness, 2.0f);
    // The label is found as the control's second child, so a change to the order of its children
    // breaks this check.
    EXPECT_EQ(Named("ButtonBackSettings")
                  ->GetTransform()
                  .Children()[1]
                  ->GetGameObject()
                  .GetComponent<Text>()
                  ->text,
              "Zurück")
        << "the screen speaks the chosen language at once";
    // Kept from this moment: the quality clicks further down do not change it, and the list of
    // languages is looked up in it later.
    const std::string line = app->StateLine();
    EXPECT_NE(line.find("\"language\":\"de\""), std::string::npos);
    EXPECT_NE(line.find("\"quality\":\"low\""), std::string::npos);
    EXPECT_EQ(app->GetRenderer().quality, RenderQuality::Low) << "the renderer takes it at once";
    ASSERT_EQ(Play("click QualityHigh\n"), 0);
    EXPECT_EQ(app->GetRenderer().quality, RenderQuality::High);
    ASSERT_EQ(Play("click QualityAuto\n"), 0);
    EXPECT_EQ(app->GetRenderer().quality, RenderQuality::High)
        << "a scripted run draws the automatic choice at full scale, the same on any machine";
    // Back to low before the restart: high or automatic would both draw at full scale, and the
    // next run could not show that the choice was kept.
    ASSERT_EQ(Play("click QualityLow\n"), 0);
    EXPECT_NE(line.find("\"languages\":[\"en\",\"es\",\"de\"]"), std::string::npos);

    // The consent is already saved, so a plain start reaches the main screen.
    Open();
    ASSERT_EQ(Play("wait 3.5\n"), 0);
    PlayerSettings& again = *PlayerSettings::Instance();
    EXPECT_NEAR(again.musicVolume, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(again.brightness, 2.0f);
    EXPECT_TRUE(again.captions);
    EXPECT_FALSE(again.vibration);
    EXPECT_EQ(again.quality, Quality::Low);
    EXPECT_EQ(app->GetRenderer().quality, RenderQuality::Low) << "and at the next start";
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "de");
    // The brightness kept in the settings has to reach the renderer as its gamma at the start,
    // before the settings screen is opened.
    EXPECT_FLOAT_EQ(TheEngine().GetSystem<Renderer>()->gamma, 2.0f);
    // The controls show what is kept.
    ASSERT_EQ(Play("click ButtonSettings\nwait 0.3\n"), 0);
    EXPECT_NEAR(Named("MusicVolume")->GetComponent<Slider>()->Value(), 0.25f, 0.01f);
    EXPECT_TRUE(Named("Captions")->GetComponent<Toggle>()->IsOn());
}

TEST_F(MenuFlowTest, TheFirstStartSpeaksTheDevicesLanguageAndTheChoiceIsKept) {
    // Replaces the English set up for every test. It has to come before the app starts, as the
    // first start takes its language from the device; the teardown puts the old value back.
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    Open();
    ASSERT_EQ(Play("wait 3.2\n"), 0);
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "es");
    EXPECT_EQ(Named("GDPRWindow")
                  ->GetTransform()
                  .Children()[1]
                  ->GetGameObject()
                  .GetComponent<Text>()
                  ->text,
              "Antes de bajar");
    ASSERT_EQ(Play("click ButtonAcceptGDPR\n"), 0);
    // Set through the settings object, since accepting the consent has started the story and the
    // settings screen is out of reach.
    PlayerSettings::Instance()->SetLanguage("de");
    Open();
    ASSERT_EQ(Play("wait 3.2\n"), 0);
    // The device still speaks Spanish in this second run, so German can only come from the saved
    // choice.
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "de");
}

}  // namespace
}  // namespace gk
