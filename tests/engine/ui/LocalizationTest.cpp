/*
 * Checks how terms become text: lookup with fallback to English, filling of named placeholders,
 * choice of the start language, and labels that rewrite their Text when something changes. The
 * translations live in one process-wide Localization, so the fixture empties it and loads two
 * small languages before each test, then empties it again. Label tests go through MakeLabel and
 * read the Text beside the LocalizedText directly, without running a frame first.
 */
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace gk::test {
namespace {

// German deliberately lacks "quit", which gives the tests a term that must fall back. English is
// added first and is already current when a test body starts, with no call to SetLanguage.
class LocalizationTest : public UiTest {
protected:
    LocalizationTest() {
        localization.Clear();
        localization.AddLanguage(
            "en", "English",
            {{"night", "Night {NUMBER}"}, {"quit", "Quit"}, {"score", "{A} of {B}"}});
        localization.AddLanguage("de", "Deutsch",
                                 {{"night", "Nacht {NUMBER}"}, {"score", "{A} von {B}"}});
    }
    ~LocalizationTest() override { localization.Clear(); }

    // The Text goes on before the LocalizedText because the label writes its translation there,
    // and callers expect it filled on return.
    LocalizedText& MakeLabel(const char* term) {
        RectTransform& rect = MakeRect("Label", *canvas, {0, 0}, {300, 50});
        rect.GetGameObject().AddComponent<Text>();
        return rect.GetGameObject().AddComponent<LocalizedText>(term);
    }

    // Bound before the constructor body runs, so the body can already use it.
    Localization& localization = Localization::Instance();
};

TEST_F(LocalizationTest, TermsFollowTheCurrentLanguageAndFallBackToEnglish) {
    EXPECT_EQ(localization.CurrentLanguage(), "en");
    EXPECT_EQ(localization.GetTranslation("quit"), "Quit");
    ASSERT_TRUE(localization.SetLanguage("de"));
    EXPECT_EQ(localization.GetTranslation("night"), "Nacht {NUMBER}");
    EXPECT_EQ(localization.GetTranslation("quit"), "Quit");  // German has none
    EXPECT_EQ(localization.GetTranslation("missing"), std::nullopt);
    EXPECT_EQ(localization.Translate("missing"), "missing");

    // A refused language leaves the current one in place, here "de" and not the English fallback.
    EXPECT_FALSE(localization.SetLanguage("xx"));
    EXPECT_EQ(localization.CurrentLanguage(), "de");
    EXPECT_EQ(localization.LanguageName("de"), "Deutsch");
}

TEST_F(LocalizationTest, NamedParametersFillTheirPlaceholders) {
    const Parameters both{{"A", "3"}, {"B", "5"}, {"NUMBER", "2"}};
    EXPECT_EQ(Localization::ApplyParameters("Night {NUMBER}", both), "Night 2");
    EXPECT_EQ(Localization::ApplyParameters("{A} of {B}, {A}", both), "3 of 5, 3");
    EXPECT_EQ(Localization::ApplyParameters("{OTHER} {NUMBER}", both), "{OTHER} 2");
    // Only the inner {NUMBER} is a placeholder: the outer braces stay as plain text, and so does a
    // brace that is never closed.
    EXPECT_EQ(Localization::ApplyParameters("{{NUMBER}} {", both), "{2} {");
    EXPECT_EQ(Localization::ApplyParameters("Night {NUMBER}", {}), "Night {NUMBER}");
    EXPECT_EQ(localization.Translate("score", both), "3 of 5");
}

struct LocaleCase {
    const char* locale;
    const char* language;
};

// The code is the part before the region or encoding, in lower case, so "EN_us" gives "en".
// Locales that name no language, such as "C", "POSIX" or digits, give an empty string.
TEST_F(LocalizationTest, DeviceLocaleGivesItsLanguageCode) {
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", "de"},     {"es-ES", "es"}, {"EN_us", "en"}, {"fr", "fr"},
        {"pt_BR.utf8@euro", "pt"}, {"C", ""},       {"POSIX", ""},   {"", ""},
        {"C.UTF-8", ""},           {"1234", ""},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(Localization::LanguageOfLocale(c.locale), c.language) << c.locale;
}

struct StartCase {
    const char* saved;
    const char* device;
    const char* chosen;
};

// A language counts only if it was loaded: saved "xx" is passed over for the device's "de_AT", and
// a Japanese device ends at English.
TEST_F(LocalizationTest, StartLanguageIsTheSavedOneThenTheDevicesThenEnglish) {
    const StartCase cases[] = {
        {"", "de_DE.UTF-8", "de"},   {"", "ja_JP.UTF-8", "en"}, {"", "", "en"},
        {"en", "de_DE.UTF-8", "en"}, {"xx", "de_AT", "de"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved '" << c.saved << "' device '" << c.device << "'");
        // Each case starts from English, whatever the case before it selected.
        localization.SetLanguage("en");
        EXPECT_EQ(localization.ChooseStartLanguage(c.saved, c.device), c.chosen);
        EXPECT_EQ(localization.CurrentLanguage(), c.chosen);
    }
}

TEST_F(LocalizationTest, LabelRelocalisesWhenAParameterOrTheLanguageChanges) {
    LocalizedText& label = MakeLabel("night");
    Text& text = *label.GetComponent<Text>();
    EXPECT_EQ(text.text, "Night {NUMBER}");

    label.SetParameterValue("NUMBER", "1");
    EXPECT_EQ(text.text, "Night 1");
    label.SetParameterValue("NUMBER", "4", false);  // held back until asked
    EXPECT_EQ(text.text, "Night 1");
    label.OnLocalize();
    EXPECT_EQ(text.text, "Night 4");

    // The label rewrites itself from its term and stored parameters, so the 4 survives the switch.
    localization.SetLanguage("de");
    EXPECT_EQ(text.text, "Nacht 4");
    label.SetTerm("quit");
    EXPECT_EQ(text.text, "Quit");
    EXPECT_EQ(label.GetParameterValue("NUMBER"), "4");
}

// While inactive the label keeps its old text; activating it translates again with the parameter
// set earlier.
TEST_F(LocalizationTest, DisabledLabelCatchesUpWhenEnabledAgain) {
    LocalizedText& label = MakeLabel("night");
    label.SetParameterValue("NUMBER", "2");
    label.GetGameObject().SetActive(false);
    localization.SetLanguage("de");
    EXPECT_EQ(label.GetComponent<Text>()->text, "Night 2");
    label.GetGameObject().SetActive(true);
    EXPECT_EQ(label.GetComponent<Text>()->text, "Nacht 2");
}

TEST_F(LocalizationTest, DestroyedLabelStopsListening) {
    LocalizedText& label = MakeLabel("night");
    engine->Destroy(label.GetGameObject());
    // Frames run first so that the destruction is carried out before the language changes.
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_TRUE(localization.SetLanguage("de"));  // would touch freed memory if still listening
    EXPECT_TRUE(localization.SetLanguage("en"));
}

}  // namespace
}  // namespace gk::test
