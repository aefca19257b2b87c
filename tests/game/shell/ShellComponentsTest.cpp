// The social buttons, the game tips and the observable value holder.
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/GameTips.h"
#include "game/shell/SocialButtons.h"
#include "game/toolkit/Observable.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

class ShellComponentsTest : public EngineTest {
protected:
    const std::vector<std::string>& Opened() const {
        // The downcast has no run-time check, so the engine of the base fixture must be running on
        // a HeadlessPlatform.
        return static_cast<HeadlessPlatform&>(engine->GetPlatform()).OpenedURLs();
    }
};

TEST_F(ShellComponentsTest, EachSocialButtonOpensItsConfiguredPageOnly) {
    auto& buttons = engine->CreateObject("social").AddComponent<SocialButtons>();
    buttons.OnDiscordClicked();
    buttons.OnInstagramClicked();
    buttons.OnTwitterClicked();
    buttons.OnYoutubeClicked();
    // The whole list is compared, so a click that opened a second page, or none, would fail here
    // as well as a wrong address.
    EXPECT_EQ(Opened(), (std::vector<std::string>{GLOAMKEEP_DISCORD_URL, GLOAMKEEP_INSTAGRAM_URL,
                                                  GLOAMKEEP_TWITTER_URL, GLOAMKEEP_YOUTUBE_URL}));
    EXPECT_EQ(SocialButtons::DISCORD_URL, GLOAMKEEP_DISCORD_URL);
}

TEST_F(ShellComponentsTest, GameTipsAppendsOneTipToTheLabelOnItsFirstFrame) {
    std::vector<int> seen(3, 0);
    // With even picks among three tips, the chance that a given one is missing after 60 runs is
    // (2/3)^60, far below one in a billion.
    for (int run = 0; run < 60; ++run) {
        SceneObject& object = engine->CreateObject("tips");
        auto& label = object.AddComponent<Text>();
        label.text = "Tip: ";
        auto& tips = object.AddComponent<GameTips>();
        tips.tips = {"a", "b", "c"};
        tips.myText = label;
        Frames(1);
        // Five characters of prefix and a one-letter tip make 6. The check must stop the test on
        // failure, because the index below reads character 5 and turns 'a' to 'c' into 0 to 2.
        ASSERT_EQ(label.text.size(), 6u);
        EXPECT_EQ(label.text.substr(0, 5), "Tip: ");
        ++seen[static_cast<size_t>(label.text[5] - 'a')];
        Frames(1);
        EXPECT_EQ(label.text.size(), 6u);  // once only
        engine->Destroy(object);
    }
    for (int count : seen) EXPECT_GT(count, 0);  // every tip can come up
}

TEST_F(ShellComponentsTest, GameTipsWithoutTipsOrLabelLeaveTheTextAlone) {
    SceneObject& object = engine->CreateObject("tips");
    auto& label = object.AddComponent<Text>();
    label.text = "Tip: ";
    // Two components each lack one half: this one has a label but no tips, the next has tips but
    // no label. Neither may write or fail during the frame.
    object.AddComponent<GameTips>().myText = label;
    object.AddComponent<GameTips>().tips = {"unused"};
    Frames(1);
    EXPECT_EQ(label.text, "Tip: ");
}

TEST(ObservableTest, EveryWriteIsReportedAlsoWhenTheValueStaysTheSame) {
    Observable<int> holder(3);
    std::vector<int> reported;
    holder.OnChanged = [&](const int& value) { reported.push_back(value); };
    holder.Value(5);
    holder.Value(5);
    EXPECT_EQ(holder.Value(), 5);
    // The second 5 equals the value already held and is still reported, so listeners can't take a
    // call to mean that the value differs.
    EXPECT_EQ(reported, (std::vector<int>{5, 5}));
    Observable<int> silent;
    silent.Value(2);  // no callback set: nothing happens
    EXPECT_EQ(silent.value, 2);
}

TEST(ObservableTest, ItConvertsComparesHashesAndPrintsAsItsValue) {
    Observable<std::string> name = std::string("torch");
    const std::string back = name;
    EXPECT_EQ(back, "torch");
    EXPECT_EQ(name.ToString(), "torch");
    EXPECT_TRUE(name == Observable<std::string>("torch"));
    EXPECT_FALSE(name == Observable<std::string>("bomb"));
    // Equal holders must hash alike for unordered containers to work; taking the hash of the value
    // itself ensures it, and the set below therefore keeps the two holders of 1 as one entry.
    EXPECT_EQ(std::hash<Observable<std::string>>{}(name), std::hash<std::string>{}("torch"));
    std::unordered_set<Observable<int>> set{Observable<int>(1), Observable<int>(1),
                                            Observable<int>(2)};
    EXPECT_EQ(set.size(), 2u);
    // The text is the short form, not the 0.500000 that std::to_string would give.
    EXPECT_EQ(Observable<float>(0.5f).ToString(), "0.5");
}

}  // namespace
}  // namespace gk::test
