// The typewriter: letter by letter, a click per visible character, and the instant finish.
#include <gtest/gtest.h>

#include "game/presentation/TypeWriter.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

class TypeWriterTest : public NightPartsTest {
protected:
    static constexpr float kPause = 0.1f;  // three frames

    // Builds a complete writer and points text and writer at it; a second call in one test
    // redirects both to the new object. The content is in place before EndBuild, because the
    // writer takes it over as its source and empties the visible text by the time this returns.
    TypeWriter& Make(const std::string& content, bool insta = false) {
        engine->BeginBuild();
        SceneObject& object = engine->CreateObject("Story");
        text = &object.AddComponent<Text>();
        text->text = content;
        object.AddComponent<AudioSource>().playOnAwake = false;
        writer = &object.AddComponent<TypeWriter>();
        writer->text = text;
        writer->letterPause = kPause;
        // Both clips share one name, so a count of "key" holds whichever clip is played.
        writer->typeClips = {NamedClip("key"), NamedClip("key")};
        writer->isInstaText = insta;
        engine->EndBuild();
        return *writer;
    }
    Text* text = nullptr;
    TypeWriter* writer = nullptr;
};

TEST_F(TypeWriterTest, RevealsTheTextLetterByLetterWithAClickPerVisibleCharacter) {
    Make("Go on\tnow");
    EXPECT_EQ(writer->textToWrite, "Go on\tnow");
    EXPECT_EQ(text->text, "");
    // The first letter appears in the first frame; the pause comes after a letter and not before
    // it.
    Frames(1);
    EXPECT_EQ(text->text, "G");
    const std::string expected[] = {"Go", "Go ", "Go o", "Go on", "Go on\t", "Go on\tn"};
    for (const std::string& step : expected) {
        Frames(3);
        EXPECT_EQ(text->text, step);
    }
    // Two letters are left, "o" and "w", at three frames each.
    Frames(6);
    EXPECT_EQ(text->text, "Go on\tnow");
    // Nine characters less the space and the tab make seven clicks.
    EXPECT_EQ(Plays("key"), 7);  // not for the space or the tab
    // Make does not assign myAudio, so the writer has found the source on its own object.
    EXPECT_TRUE(writer->myAudio);
}

TEST_F(TypeWriterTest, ATextOfNCharactersTakesNPauses) {
    // The insta flag keeps the writer from typing by itself. It is cleared again before the
    // routine is started, or the pauses to be measured would be skipped.
    Make("ab\nc", true);  // typed here by hand, to time the routine
    Frames(1);
    writer->isInstaText = false;
    const double start = engine->time.GameTimeExact();
    const RoutineHandle run = writer->StartRoutine(writer->TypeWrite());
    while (run.IsRunning()) engine->RunFrame();
    // The line break counts like a letter, and the last character has its pause too: 4 x 0.1 = 0.4
    // s, where pauses just between the characters would give 0.3 s.
    EXPECT_NEAR(engine->time.GameTimeExact() - start, 4 * kPause, 1.5 * kFrame);
    EXPECT_GE(engine->time.GameTimeExact() - start, 4 * kPause - 1e-4);
    EXPECT_EQ(text->text, "ab\nc");
}

TEST_F(TypeWriterTest, AnEmptyTextEndsAtOnceWithoutASound) {
    Make("");
    Frames(3);
    EXPECT_EQ(text->text, "");
    EXPECT_TRUE(played.empty());
}

TEST_F(TypeWriterTest, InstantWriteShowsEverythingAndNoMoreClicksFollow) {
    Make("Night falls");
    Frames(4);
    EXPECT_EQ(text->text, "Ni");
    writer->InstantWrite();
    EXPECT_EQ(text->text, "Night falls");
    // Two seconds would be enough to type all eleven characters, so a routine still running would
    // show up as further clicks.
    Seconds(2.0f);
    EXPECT_EQ(Plays("key"), 2);
    EXPECT_EQ(text->text, "Night falls");
}

TEST_F(TypeWriterTest, SetInstaTextFinishesAtTheNextCharacterAndAnInstaWriterWaitsForInstantWrite) {
    Make("Deep");
    Frames(1);
    // The flag is noticed when the next character falls due, three frames later. The rest then
    // appears together, and the click count stays at one.
    writer->SetInstaText();
    Frames(3);
    EXPECT_EQ(text->text, "Deep");
    EXPECT_EQ(Plays("key"), 1);

    // A writer built with the flag set keeps its text hidden, however long it waits, until
    // InstantWrite is called.
    Make("Dark", true);
    Seconds(1.0f);
    EXPECT_EQ(text->text, "");
    writer->InstantWrite();
    EXPECT_EQ(text->text, "Dark");
}

}  // namespace
}  // namespace gk::test
