// Every text a player meets in the menu, the loader, the games service's screens and the night's
// caption line: present in every language the game speaks (a term only English has fails), and
// in every language inside its box (a line too long, or too many lines, fails).

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GamesServiceScreens.h"
#include "game/content/MenuScene.h"
#include "game/content/NightScene.h"
#include "game/content/Scenes.h"
#include "game/content/Texts.h"
#include "game/links/CaptionLink.h"
#include "game/progress/AchievementReports.h"
#include "game/shell/LocalGamesService.h"

namespace gk {
namespace {

// Builds a screen headless, then measures its texts in one language after another against the box
// each has to stay in. SetUp fills the process-wide Localization, a test builds its scene into the
// engine, and the terms found there go through Translate to ExpectFits, which judges the laid-out
// string. Translate answers in the current language, so SetLanguage has to come first on each
// round. The engine's scene and the one Localization instance are the state the steps share.
class MenuTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance outlives a single test, so whatever an earlier one registered is dropped
        // before the texts go in.
        Localization::Instance().Clear();
        RegisterTexts(Localization::Instance());
        engine = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    }
    void TearDown() override {
        // The scene goes first, so no label is left alive when the texts are emptied.
        engine.reset();
        Localization::Instance().Clear();
    }

    // Every label of the scene built now, shown or not, checked in every language.
    void CheckEveryLabel(const std::string& where) {
        const Localization& texts = Localization::Instance();
        int labels = 0;
        for (const auto& object : engine->scene.Objects()) {
            const Text* text = object->GetComponent<Text>();
            if (!text) continue;
            const auto* label = object->GetComponent<LocalizedText>();
            // A text without a LocalizedText reads the same in every language; its stored string
            // is simply measured again on each round.
            for (const std::string& code : texts.LanguageCodes()) {
                std::string shown = text->text;
                if (label) {
                    // Presence is judged from the language's own list of terms, not from what
                    // Translate returns, so a text borrowed from another language can't pass. A
                    // gap is reported and skipped, so one run lists them all.
                    const std::vector<std::string> terms = texts.Terms(code);
                    if (std::find(terms.begin(), terms.end(), label->Term()) == terms.end()) {
                        ADD_FAILURE() << where << ": \"" << label->Term() << "\" of "
                                      << object->name << " has no " << code << " text";
                        continue;
                    }
                    Localization::Instance().SetLanguage(code);
                    // Works on a copy, so the label keeps its own parameters. Each value becomes
                    // one digit, so the width measured is that of a text with one-digit numbers.
                    Parameters widest = label->GetParameters();
                    for (auto& [name, value] : widest) value = "5";
                    shown = texts.Translate(label->Term(), widest);
                }
                if (shown.empty()) continue;
                // Counts pairs of text and language: 3 filled texts in 2 languages make 6. A scene
                // that yields none fails below instead of passing with nothing checked.
                ++labels;
                ExpectFits(*text, shown, where + " " + object->name + " (" + code + ")");
            }
        }
        EXPECT_GT(labels, 0) << where;
        Localization::Instance().SetLanguage("en");
    }

    void ExpectFits(const Text& text, const std::string& shown, const std::string& what) {
        const TextLayoutSettings settings = text.LayoutSettings();
        // The layout and the word check below share this measure, so both go by the same font.
        const auto advance = [this](char32_t c, int size) {
            return font.Advance(c, static_cast<float>(size));
        };
        const TextLayout layout = LayoutText(shown, settings, advance);
        // Half a unit is allowed for rounding: a box 40 high takes a layout of 40.5 but not one of
        // 41.
        EXPECT_LE(layout.height, settings.boxSize.y + 0.5f)
            << what << ": \"" << shown << "\" takes " << layout.lines.size() << " lines";
        EXPECT_LE(layout.width, settings.boxSize.x + 0.5f) << what << ": \"" << shown << "\"";
        // No word is broken between its letters to fit.
        std::istringstream words(shown);
        // The layout's width alone may not show a broken word, since its pieces can each fit. With
        // 10 units a letter, a 12-letter word needs 120 and fails in a box 100 wide. Words are
        // split at white space only.
        for (std::string word; words >> word;) {
            float width = 0.0f;
            for (char32_t c : DecodeUtf8(word)) width += advance(c, settings.fontSize);
            EXPECT_LE(width, settings.boxSize.x + 0.5f) << what << ": \"" << word << "\"";
        }
    }

    std::unique_ptr<Engine> engine;
    Font font;
};

TEST_F(MenuTextsTest, EveryTextOfTheMenuIsInEveryLanguageAndInsideItsBox) {
    content::BuildMenuScene(*engine);
    CheckEveryLabel("menu");
}

TEST_F(MenuTextsTest, TheLoadersNameIsInEveryLanguageAndInsideItsBox) {
    content::BuildLoaderScreen(*engine);
    CheckEveryLabel("loader");
}

TEST_F(MenuTextsTest, TheGamesServicesScreensAreInEveryLanguageAndInsideTheirBoxes) {
    // The process id keeps test runs going on side by side out of each other's database.
    const auto folder =
        std::filesystem::temp_directory_path() / ("gk-menu-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // This block ends the service's life before the folder holding its database is removed.
        std::map<std::string, int32_t> achievements;
        // Ids and infos are matched by index, so both tables must keep the same order.
        for (size_t i = 0; i < kAchievementInfo.size(); ++i)
            achievements[AchievementReports::achievementsAndroid[i]] = kAchievementInfo[i].stepCap;
        LocalGamesService service((folder / "games.db").string(), LocalGamesService::Mode::Ok,
                                  achievements, {AchievementReports::leaderboardNightsWon});
        // Both screens are built into one scene, and a single check afterwards covers the two.
        for (auto kind :
             {GamesServiceScreen::Kind::Achievements, GamesServiceScreen::Kind::Leaderboard}) {
            GamesServiceScreen& screen =
                engine->CreateObject("GamesServiceScreen").AddComponent<GamesServiceScreen>();
            screen.kind = kind;
            screen.leaderboardId = AchievementReports::leaderboardNightsWon;
            content::BuildGamesServiceScreen(screen, service);
        }
        CheckEveryLabel("games service");
    }
    std::filesystem::remove_all(folder);
}

TEST_F(MenuTextsTest, EveryCaptionIsInEveryLanguageAndFitsTheCaptionLine) {
    CreateAppLifetimeObjects(*engine);
    content::BuildNightScene(*engine);
    const SceneObject* line = engine->scene.Find("CaptionCanvas");
    ASSERT_NE(line, nullptr);
    const Localization& texts = Localization::Instance();
    const Text* text = nullptr;
    for (const auto& object : engine->scene.Objects()) {
        if (object->name == "CaptionText") text = object->GetComponent<Text>();
    }
    ASSERT_NE(text, nullptr);
    // The captions are listed by hand, so a new one is checked only once it is added here. None
    // has to be shown: the Text lends just its layout settings, and the string is passed
    // separately.
    for (Caption caption : {Caption::MonsterNear, Caption::TorchOut, Caption::EngineOverloaded,
                            Caption::BombLastSeconds}) {
        const std::string term(CaptionTerm(caption));
        for (const std::string& code : texts.LanguageCodes()) {
            const std::vector<std::string> terms = texts.Terms(code);
            ASSERT_NE(std::find(terms.begin(), terms.end(), term), terms.end())
                << term << " " << code;
            Localization::Instance().SetLanguage(code);
            ExpectFits(*text, texts.Translate(term), term + " (" + code + ")");
        }
    }
}

}  // namespace
}  // namespace gk
