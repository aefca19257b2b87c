/*
 * Checks the registered texts and the choice of language at the start. One test walks through
 * every language and compares its terms with the English ones; the other starts the localization
 * with different saved and device languages. Both work on the one shared Localization instance, so
 * it has to be emptied around each test and between starts.
 */
#include <gtest/gtest.h>

#include "engine/ui/Localization.h"
#include "game/content/Texts.h"

namespace gk {
namespace {

class TextsTest : public ::testing::Test {
protected:
    TextsTest() { localization.Clear(); }
    ~TextsTest() override { localization.Clear(); }
    Localization& localization = Localization::Instance();
};

TEST_F(TextsTest, EveryLanguageHasEveryEnglishTermAndNoOther) {
    RegisterTexts(localization);
    const std::vector<std::string> english = localization.Terms("en");
    ASSERT_FALSE(english.empty());
    const std::vector<std::string> codes = localization.LanguageCodes();
    EXPECT_GE(codes.size(), 3u);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        // Compares whole lists, so a missing term, an extra one or a different order fails.
        EXPECT_EQ(localization.Terms(code), english);
        ASSERT_TRUE(localization.SetLanguage(code));
        for (const char* term :
             {"notif1", "notif2", "notif3", "night", "pause", "help", "resume", "quit"}) {
            const std::optional<std::string> text = localization.GetTranslation(term);
            ASSERT_TRUE(text.has_value()) << term;
            EXPECT_FALSE(text->empty()) << term;
        }
        // The night caption shows the night's number in every language.
        EXPECT_NE(localization.Translate("night", {{"NUMBER", "3"}}).find('3'), std::string::npos);
        // Looks at the raw text, where the placeholder must still stand; a caption with a fixed 3
        // in it would pass the check above.
        EXPECT_EQ(localization.GetTranslation("night")->find("{NUMBER}") != std::string::npos,
                  true);
    }
}

TEST_F(TextsTest, FirstStartTakesTheDeviceLanguageAndFallsBackToEnglish) {
    StartLocalization(localization, "", "de_DE.UTF-8");
    EXPECT_EQ(localization.CurrentLanguage(), "de");
    EXPECT_EQ(localization.Translate("night", {{"NUMBER", "2"}}), "Nacht 2");

    localization.Clear();
    StartLocalization(localization, "", "ja_JP.UTF-8");
    EXPECT_EQ(localization.CurrentLanguage(), "en");
    EXPECT_EQ(localization.Translate("quit"), "Quit");

    localization.Clear();
    // The saved language, when not empty, wins over the device's.
    StartLocalization(localization, "es", "de_DE.UTF-8");  // a later start keeps the chosen one
    EXPECT_EQ(localization.CurrentLanguage(), "es");
}

}  // namespace
}  // namespace gk
