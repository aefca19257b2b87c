// The end of the night on a real screen, in the scene the game builds, through the real bomb: the
// walk out through the blown-open tunnel into the grey of the morning and the victory screen with
// its number rolling on; the roof coming down rock by rock and the game-over screen; the fifth
// night's picture and the last screen.
//
// Then the end screens played as a phone plays them: fingers on the window at the screen points of
// their buttons, through SDL, the window's input and the interface's hit test.
//
// GLOAMKEEP_KEEP_END=DIR keeps the frames that matter as DIR/NAME.png and, with an OpenAL device
// (ALSOFT_CONF pointing at the wave writer), plays them in real time so that they can be heard.
#include <string>

#include <SDL.h>

#include "engine/render/Png.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Texts.h"
#include "game/links/BlockControllerLink.h"
#include "game/links/BombControllerLink.h"
#include "game/shell/GamePreferences.h"
#include "tests/screen/NightScreenFixture.h"

namespace gk::test {
namespace {

class EndScreenTest : public NightScreenTest {
protected:
    [[nodiscard]] const char* KeepVariable() const override { return "GLOAMKEEP_KEEP_END"; }
    void SetUp() override {
        NightScreenTest::SetUp();
        StartLocalization(Localization::Instance(), "en", "en_GB");
    }
    void TearDown() override {
        NightScreenTest::TearDown();
        Localization::Instance().Clear();
    }

    Game& TheGame() const { return parts->game; }
    BombControllerLink& Bomb() const { return *TheGame().bombController; }
    // The quota broken (as the last block of it breaks): the bomb goes to the face.
    void BreakTheQuota() {
        BlockControllerLink& face = *TheGame().blockController;
        face.currentBlockProgress = face.targetBlockProgress;
        TheGame().DestroyedBlocks();
        Frames(100);
        ASSERT_TRUE(Bomb().isSet);
    }
    // The bomb's clock run down to its last second, and the frames to the blast.
    Image Blast() {
        Bomb().bombTimer = 1;
        Image frame;
        for (int i = 0; i < 90 && !TheGame().isEnd; ++i) frame = Step();
        EXPECT_TRUE(TheGame().isEnd) << "the clock ran out";
        return frame;
    }
    // Runs frames for that long, keeping the last as NAME.png when frames are kept.
    Image Keep(const std::string& name, float seconds) {
        Image frame;
        for (int i = 0; i < static_cast<int>(seconds * 30.0f); ++i) frame = Step();
        if (keep) WritePng(std::string(keep) + "/" + name + ".png", frame);
        return frame;
    }
    // The mean brightness of a box of the frame around a screen point ((0, 0) bottom left),
    // its sides a fifth of the screen's.
    static float Around(const Image& frame, glm::vec2 point) {
        float sum = 0.0f;
        int count = 0;
        const int w = frame.width / 10, h = frame.height / 10;
        for (int dy = -h; dy <= h; dy += 2) {
            for (int dx = -w; dx <= w; dx += 2) {
                const Rgb c = At(frame, point + glm::vec2(dx, dy));
                sum += (c.r + c.g + c.b) / (3.0f * 255.0f);
                ++count;
            }
        }
        return sum / static_cast<float>(count);
    }
    // The share of a box around a screen point (its sides a tenth of the screen's) drawn in
    // light ink (a text's glyphs over the dark).
    static float InkAround(const Image& frame, glm::vec2 point) {
        int ink = 0, count = 0;
        const int w = frame.width / 20, h = frame.height / 20;
        for (int dy = -h; dy <= h; ++dy) {
            for (int dx = -w; dx <= w; ++dx) {
                const Rgb c = At(frame, point + glm::vec2(dx, dy));
                ink += c.r + c.g + c.b > 3 * 128 ? 1 : 0;
                ++count;
            }
        }
        return static_cast<float>(ink) / static_cast<float>(count);
    }
    glm::vec2 Centre() const { return glm::vec2(platform->ScreenSize()) * 0.5f; }
    // A text's box on the screen, in pixels ((0, 0) bottom left).
    static glm::vec2 CentreOf(const Text& text) {
        return text.GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center();
    }
};

TEST_F(EndScreenTest, TheBlastOpensTheWayOutAndTheWalkEndsInTheMorning) {
    Build(Rooms::tunnels);
    BreakTheQuota();
    const Image hub = Keep("hub-before-the-blast", 0.1f);
    Blast();
    EXPECT_TRUE(TheGame().isWin);
    Keep("the-blast-from-the-hub", 1.2f);
    TheGame().OnClickButtonDigRoom();
    Keep("walking-out", 1.6f);
    Image lastStep;
    for (int i = 0; i < 300 && TheGame().currentRoom != Rooms::victory; ++i) lastStep = Step();
    if (keep) WritePng(std::string(keep) + "/the-morning.png", lastStep);
    ASSERT_EQ(TheGame().currentRoom, Rooms::victory) << "the walk reached the mouth";
    // The mouth of the tunnel fills the middle of the view with the grey of first light, where
    // the hub was near black.
    EXPECT_GT(Around(lastStep, Centre()), Around(hub, Centre()) + 0.25f);
    EXPECT_FALSE(IsBlank(lastStep));

    const Image screen = Keep("victory", 1.2f);
    EXPECT_EQ(TheGame().escapeNumber->text, "1");
    EXPECT_EQ(TheGame().escapeNumberNext->text, "2");
    EXPECT_FALSE(TheGame().escapeNumberNext->GetGameObject().ActiveSelf()) << "not yet rolled";
    const glm::vec2 window = CentreOf(*TheGame().escapeNumber);
    const Image rolled = Keep("victory-rolled", 1.5f);
    EXPECT_TRUE(TheGame().escapeNumberNext->GetGameObject().ActiveInHierarchy());
    // The next night's number stands where the night's own stood, and both are drawn there.
    EXPECT_NEAR(glm::distance(CentreOf(*TheGame().escapeNumberNext), window), 0.0f, 2.0f);
    EXPECT_GT(InkAround(screen, window), 0.05f);
    EXPECT_GT(InkAround(rolled, window), 0.05f);
}

TEST_F(EndScreenTest, TheRoofComesDownRockByRockAndTheGameOverShowsTheNightLost) {
    Build(Rooms::tunnel3, 2);
    const Image before = Keep("tunnel-before-the-cave-in", 0.1f);
    Blast();
    EXPECT_EQ(TheGame().endReason, EndReason::bombNotSet);
    const Image falling = Keep("the-roof-coming-down", 1.0f);
    EXPECT_FALSE(IsBlank(falling));
    EXPECT_GE(ChangedShare(before, falling), 0.1f);
    Keep("buried", 1.2f);
    const Image over = Keep("game-over", 2.5f);
    ASSERT_EQ(TheGame().currentRoom, Rooms::gameover);
    EXPECT_EQ(TheGame().escape->text, "Night 3: the mine kept you");
    // The line, in the red of a warning, over the dark: a share of its box, whatever the
    // window's size.
    const glm::vec2 at = CentreOf(*TheGame().escape);
    const glm::vec2 half = glm::vec2(platform->ScreenSize()) * glm::vec2(0.16f, 0.03f);
    int red = 0, count = 0;
    for (float dx = -half.x; dx <= half.x; ++dx) {
        for (float dy = -half.y; dy <= half.y; ++dy, ++count) {
            const Rgb c = At(over, at + glm::vec2(dx, dy));
            red += c.r > 120 && c.g < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(static_cast<float>(red) / static_cast<float>(count), 0.08f) << red << " of " << count;
}

TEST_F(EndScreenTest, TheFifthNightEndsOnItsPictureAndTheWayHome) {
    Build(Rooms::tunnels, 4);
    BreakTheQuota();
    Blast();
    TheGame().OnClickButtonDigRoom();
    for (int i = 0; i < 400 && TheGame().currentRoom != Rooms::victory; ++i) Step();
    ASSERT_EQ(TheGame().currentRoom, Rooms::victory);
    const Image picture = Keep("the-last-night", 1.6f);
    EXPECT_FALSE(IsBlank(picture));
    EXPECT_GT(Around(picture, Centre()), 0.2f) << "the picture over the white";
    const Image last = Keep("free", 3.5f);
    EXPECT_FALSE(TheGame().victoryImage->GetGameObject().ActiveSelf());
    const Transform& screen = TheGame().victoryGUI->GetTransform();
    EXPECT_FALSE(screen.Find("Escape")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen.Find("Victory")->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(IsBlank(last));
}

struct TouchCase {
    const char* name;
    int night;  // index
    bool won;
    const char* button;
    int scene;       // where the touch leads
    int nightAfter;  // CurrentNight then
};

const TouchCase kTouches[] = {
    {"RetryOnTheGameOver", 1, false, "ButtonRetry", 2, 1},
    {"QuitOnTheGameOver", 1, false, "ButtonGameOverQuit", 1, 1},
    {"ContinueOnTheVictory", 0, true, "ButtonContinue", 2, 1},
    {"QuitOnTheVictory", 0, true, "ButtonVictoryQuit", 1, 1},
    {"ContinueAfterTheFifthNight", 4, true, "ButtonContinue", 1, 5},
};

class TheEndScreen : public EndScreenTest, public ::testing::WithParamInterface<TouchCase> {
protected:
    [[nodiscard]] std::optional<DeviceType> Device() const override { return DeviceType::Phone; }
    void SetUp() override {
        EndScreenTest::SetUp();
        // Where the buttons lead, noted rather than built.
        engine->scenes.Register(1, "Menu", [](Engine&) {});
        engine->scenes.Register(2, "Night", [](Engine&) {});
    }

    // A finger down on the screen point ((0, 0) bottom left) and up again a frame later, as SDL
    // reports it: in window fractions from the top left (the test window is 16:9, all screen).
    void Touch(glm::vec2 point) {
        const glm::vec2 size(platform->ScreenSize());
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event event{};
            event.type = type;
            event.tfinger.fingerId = 3;
            event.tfinger.x = point.x / size.x;
            event.tfinger.y = 1.0f - point.y / size.y;
            event.common.timestamp = SDL_GetTicks();
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            Frames(2);
        }
    }
    glm::vec2 PointOf(const std::string& button) const {
        return parts->Named(button).GetComponent<RectTransform>()->ScreenRect().Center();
    }
};

TEST_P(TheEndScreen, TakesAFingerOnItsButtonAndNowhereElse) {
    const TouchCase& touch = GetParam();
    Build(Rooms::tunnels, touch.night);
    if (touch.won) {
        BreakTheQuota();
        Blast();
        ASSERT_TRUE(TheGame().isWin);
        Frames(30);
        // The way out is taken by the dig control, as a player takes it.
        Touch(PointOf("ButtonDigRoom"));
        for (int i = 0; i < 600 && TheGame().currentRoom != Rooms::victory; ++i) Step();
        ASSERT_EQ(TheGame().currentRoom, Rooms::victory);
        Frames(touch.night == 4 ? 180 : 60);
    } else {
        Blast();
        for (int i = 0; i < 300 && TheGame().currentRoom != Rooms::gameover; ++i) Step();
        ASSERT_EQ(TheGame().currentRoom, Rooms::gameover);
        Frames(45);
    }
    PlayerPreferences& prefs = *PlayerPreferences::Instance();
    const int wins = prefs.WinCount(), deaths = prefs.TotalDeaths();
    // Between the two buttons, and above them: nothing.
    const glm::vec2 button = PointOf(touch.button);
    const glm::vec2 beside = (PointOf(touch.won ? "ButtonContinue" : "ButtonRetry") +
                              PointOf(touch.won ? "ButtonVictoryQuit" : "ButtonGameOverQuit")) *
                             0.5f;
    Touch(beside);
    Touch(button + glm::vec2(0.0f, platform->ScreenSize().y * 0.15f));
    Frames(2);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), -1) << "still the night";
    EXPECT_FALSE(GamePreferences::Instance()->didPressRetry);

    Touch(button);
    Frames(2);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), touch.scene);
    EXPECT_EQ(prefs.CurrentNight(), touch.nightAfter);
    EXPECT_EQ(GamePreferences::Instance()->didPressRetry,
              std::string(touch.button) == "ButtonRetry");
    EXPECT_EQ(prefs.WinCount(), wins) << "the result was counted once, before";
    EXPECT_EQ(prefs.TotalDeaths(), deaths);
}

INSTANTIATE_TEST_SUITE_P(End, TheEndScreen, ::testing::ValuesIn(kTouches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gk::test
