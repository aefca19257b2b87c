// The menu the game builds, met through its screen on every shape of screen: every control of
// every screen lies on the screen and takes a touch at its centre, and the screens over the main
// one keep the touches from reaching it.
#include <string>

#include <gtest/gtest.h>

#include "game/shell/Menu.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ScreenProbe.h"

namespace gk {
namespace {

class MenuScreen : public test::AppTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void Open(bool firstStart) {
        const glm::ivec2 size = GetParam();
        Options options;
        options.seed = 7;
        options.size = size;
        HeadlessOptions headless;
        headless.screenSize = size;
        OpenApp(options, headless);
        if (!firstStart) {
            PlayerPreferences::Instance()->SetIsFirstStart(false);
            PlayerPreferences::Instance()->SavePrefs();
            OpenApp(options, headless);
        }
        ASSERT_EQ(Play("wait 3.6\n"), 0);
        ASSERT_NE(app->GetEngine().scene.FindObjectOfType<Menu>(), nullptr);
    }
    // Every button drawn now on the screen of that object: on the screen, and reached by a touch
    // at its centre.
    void ExpectEveryControlTouchable(const std::string& screen, size_t atLeast) {
        SCOPED_TRACE(screen);
        test::ScreenProbe probe(app->GetEngine());
        std::vector<const Button*> buttons;
        for (const Button* button : probe.DrawnButtons()) {
            for (const Transform* at = &button->GetTransform(); at; at = at->GetParent()) {
                if (at->GetGameObject().name == screen) buttons.push_back(button);
            }
        }
        EXPECT_GE(buttons.size(), atLeast);
        for (const Button* button : buttons) {
            const Rect rect = test::ScreenProbe::ScreenRectOf(*button);
            const std::string name = button->GetGameObject().name;
            EXPECT_TRUE(probe.Inside(rect, 4.0f)) << name << " runs off the screen";
            EXPECT_EQ(probe.ButtonReached(rect.Center()), button)
                << name << " does not take a touch at its centre";
        }
    }
};

std::string ShapeName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreen,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768),
                                           glm::ivec2(1680, 720), glm::ivec2(720, 1280)),
                         ShapeName);

TEST_P(MenuScreen, EveryControlOfEveryScreenLiesOnTheScreenAndTakesATouchAtItsCentre) {
    Open(true);
    ExpectEveryControlTouchable("GDPRWindow", 2);
    Open(false);
    ExpectEveryControlTouchable("MainGUI", 8);
    const std::pair<const char*, const char*> screens[] = {
        {"ButtonSettings", "SettingsGUI"}, {"ButtonHelp", "HelpGUI"}, {"ButtonQuit", "QuitGUI"}};
    for (const auto& [open, screen] : screens) {
        ASSERT_EQ(Play(std::string("click ") + open + "\nwait 0.4\n"), 0);
        ExpectEveryControlTouchable(screen, 1);
        // The main screen's controls lie under it, out of a finger's reach.
        test::ScreenProbe probe(app->GetEngine());
        const Button* resume = app->GetUi().FindButton("ButtonContinue");
        ASSERT_NE(resume, nullptr);
        EXPECT_NE(probe.ButtonReached(test::ScreenProbe::ScreenRectOf(*resume).Center()), resume);
        ASSERT_EQ(Play("back\nwait 0.4\n"), 0);
    }
    ASSERT_EQ(Play("click ButtonAchievements\nframes 1\n"), 0);
    ExpectEveryControlTouchable("GamesServiceScreen", 1);
}

}  // namespace
}  // namespace gk
