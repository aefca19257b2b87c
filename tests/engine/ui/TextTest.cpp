/*
 * Checks the way from a string to placed glyphs: markup is split into sized runs, bytes are
 * decoded to code points, and lines are broken, measured and aligned in a box. The layout tests
 * pass HalfSize as the glyph measure, so each expected width can be worked out by hand without a
 * font. Box supplies the settings, and Lines reduces a layout to its strings for comparing. The
 * component tests at the end run on the UiTest fixture, because a Text or a UiImage takes its box
 * from a rect on a canvas.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace gk::test {
namespace {

// One row of the table below: runs is what ParseRichText must give for text, in order, when 14 is
// the size outside the tags. name only labels a failure.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

// Sizes nest like a stack: in the nested case c goes back to 20 after the inner close, and d to 14
// after the outer one. A tag that can't be read as a size, or a close with nothing open, stays in
// the text and doesn't split the run.
TEST(RichTextTest, SizeTagsSplitTheTextIntoRuns) {
    const RichCase cases[] = {
        {"plain", "The lamp gutters", {{"The lamp gutters", 14}}},
        {"one tag", "Night <size=40>3</size> begins", {{"Night ", 14}, {"3", 40}, {" begins", 14}}},
        {"nested",
         "<size=20>a<size=30>b</size>c</size>d",
         {{"a", 20}, {"b", 30}, {"c", 20}, {"d", 14}}},
        {"unclosed runs to the end", "<size=20>deep", {{"deep", 20}}},
        {"stray close is text", "ore</size>", {{"ore</size>", 14}}},
        {"bad size is text", "<size=big>x", {{"<size=big>x", 14}}},
        {"zero size is text", "<size=0>x", {{"<size=0>x", 14}}},
        {"other tags are text", "<b>dark</b>", {{"<b>dark</b>", 14}}},
        {"lone bracket", "a < b", {{"a < b", 14}}},
        {"empty", "", {}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseRichText(c.text, 14), c.runs);
    }
    // With the last argument false the tags aren't read, and the whole string comes back as one
    // run at the base size.
    EXPECT_EQ(ParseRichText("<size=40>3</size>", 14, false),
              (std::vector<TextRun>{{"<size=40>3</size>", 14}}));
}

TEST(RichTextTest, Utf8DecodesAndMalformedBytesBecomeReplacements) {
    EXPECT_EQ(DecodeUtf8("Nächte"), U"Nächte");
    EXPECT_EQ(DecodeUtf8("túneles €"), U"túneles €");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");          // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
    // The literal is in two pieces because b is a hex digit: in one piece the escape would run on
    // and take it in. The b must survive the bad byte before it.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");
}

// Every glyph is half its size wide: 10 units at size 20.
float HalfSize(char32_t, int size) {
    return static_cast<float>(size) * 0.5f;
}

std::vector<std::u32string> Lines(const TextLayout& layout) {
    std::vector<std::u32string> lines;
    for (const TextLine& line : layout.lines) lines.push_back(line.Codepoints());
    return lines;
}

TextLayoutSettings Box(float width, float height = 200.0f) {
    TextLayoutSettings settings;
    settings.fontSize = 20;
    settings.boxSize = {width, height};
    return settings;
}

TEST(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    // 10 units a glyph: "the torches" is 110 wide, so a 120 box holds it and not one letter more.
    const TextLayout layout = LayoutText("the torches burn low", Box(120), HalfSize);
    EXPECT_EQ(Lines(layout), (std::vector<std::u32string>{U"the torches", U"burn low"}));
    EXPECT_FLOAT_EQ(layout.lines[0].width, 110);
    EXPECT_FLOAT_EQ(layout.lines[1].width, 80);
    // The layout is as wide as its widest line, not as its box, and as high as its two lines
    // together.
    EXPECT_FLOAT_EQ(layout.width, 110);
    EXPECT_FLOAT_EQ(layout.height, 40);
}

TEST(TextLayoutTest, SpacesAtABreakAreDroppedAndLongWordsBreakBetweenLetters) {
    // Five glyphs fit in 50, so the break falls among the three spaces. They all go, and the
    // second line starts at the d.
    EXPECT_EQ(Lines(LayoutText("dark   deep", Box(50), HalfSize)),
              (std::vector<std::u32string>{U"dark", U"deep"}));
    // With no space to break at, each line takes the four letters that fit in 40, and the last
    // takes the three left over.
    EXPECT_EQ(Lines(LayoutText("underground", Box(40), HalfSize)),
              (std::vector<std::u32string>{U"unde", U"rgro", U"und"}));
    // Two newlines in a row leave an empty line between the paragraphs.
    EXPECT_EQ(Lines(LayoutText("a\n\nb", Box(100), HalfSize)),
              (std::vector<std::u32string>{U"a", U"", U"b"}));
}

TEST(TextLayoutTest, NoWrapKeepsOneLinePerParagraph) {
    TextLayoutSettings settings = Box(30);
    settings.wrap = false;
    const TextLayout layout = LayoutText("the torches\nburn", settings, HalfSize);
    EXPECT_EQ(Lines(layout), (std::vector<std::u32string>{U"the torches", U"burn"}));
}

TEST(TextLayoutTest, LetterSpacingWidensLinesAndCountsForWrapping) {
    TextLayoutSettings settings = Box(100);
    settings.letterSpacing = 2;
    const TextLayout layout = LayoutText("abcd", settings, HalfSize);
    ASSERT_EQ(layout.lines.size(), 1u);
    // Each glyph moves the next one on by 10 + 2.
    EXPECT_FLOAT_EQ(layout.lines[0].glyphs[1].x, 12);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 46);  // 4 glyphs and 3 gaps

    // One unit too narrow for all four. Three letters need 3 * 10 + 2 * 2 = 34, so only the d
    // moves down; without the gaps the four would fit in 40.
    settings.boxSize.x = 45;
    EXPECT_EQ(Lines(LayoutText("abcd", settings, HalfSize)),
              (std::vector<std::u32string>{U"abc", U"d"}));
}

TEST(TextLayoutTest, SizeTagsChangeAdvancesAndLineHeight) {
    const TextLayout layout = LayoutText("Night <size=40>3</size>\nrest", Box(400), HalfSize);
    ASSERT_EQ(layout.lines.size(), 2u);
    // The biggest glyph sets the line's size and height, though the other six are 20. The tag
    // closes before the newline, so the next line is back at 20 and the total is 60.
    EXPECT_EQ(layout.lines[0].size, 40);
    EXPECT_FLOAT_EQ(layout.lines[0].height, 40);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 6 * 10 + 20);
    EXPECT_EQ(layout.lines[0].glyphs.back().size, 40);
    EXPECT_FLOAT_EQ(layout.lines[1].height, 20);
    EXPECT_FLOAT_EQ(layout.height, 60);
}

struct AlignCase {
    TextAnchor alignment;
    float firstX;    // of the first glyph of the 40-wide line
    float firstTop;  // of the first of two 20-high lines in a 100x100 box
};

// Tops are measured upwards from the bottom of the box. "mine" leaves 60 units free across, so it
// starts at 0, 30 or 60. The two lines leave 60 free in height: the first top is at 100, at 70
// with 30 above it, or at 40 with all 60 above.
TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, 0, 100},    {TextAnchor::UpperCenter, 30, 100},
        {TextAnchor::UpperRight, 60, 100},  {TextAnchor::MiddleLeft, 0, 70},
        {TextAnchor::MiddleCenter, 30, 70}, {TextAnchor::LowerRight, 60, 40},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextLayoutSettings settings = Box(100, 100);
        settings.alignment = c.alignment;
        const TextLayout layout = LayoutText("mine\nab", settings, HalfSize);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].glyphs[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.lines[0].top, c.firstTop);
        EXPECT_FLOAT_EQ(layout.lines[1].top, c.firstTop - 20);
    }
}

using TextComponentTest = UiTest;

TEST_F(TextComponentTest, TextLaysOutInItsRectInCanvasUnits) {
    platform->SetScreenSize({2560, 1440});  // twice the reference: the layout box stays the same
    RectTransform& rect = MakeRect("Caption", *canvas, {0, 0}, {120, 50});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.fontSize = 20;
    text.text = "the torches burn";
    EXPECT_EQ(text.LayoutSettings().boxSize, glm::vec2(120, 50));
    // The text needs 160 units, so it breaks in the 120 box. A box measured in pixels would be 240
    // wide here and hold it on one line.
    EXPECT_EQ(Lines(text.Layout(HalfSize)), (std::vector<std::u32string>{U"the torches", U"burn"}));

    text.horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(text.Layout(HalfSize).lines.size(), 1u);
}

using UiImageTest = UiTest;

TEST_F(UiImageTest, FilledImageDrawsOnlyTheFilledPart) {
    UiImage& bar = MakeImage("Oxygen", *canvas, {100, 100}, {200, 20});
    bar.SetFillAmount(0.25f);
    EXPECT_EQ(bar.FilledRect(), (Rect{100, 100, 200, 20}));  // a simple image ignores the fill

    bar.type = UiImage::Type::Filled;
    // A quarter of 200 is 50, and by default the filled part starts at the left.
    EXPECT_EQ(bar.FilledRect(), (Rect{100, 100, 50, 20}));
    bar.fillOrigin = UiImage::FillOrigin::End;
    // Filled from the other end, the part starts at 100 + 200 - 50 = 250.
    EXPECT_EQ(bar.FilledRect(), (Rect{250, 100, 50, 20}));
    bar.fillMethod = UiImage::FillMethod::Vertical;
    // The origin is still End, which is the top for a vertical fill: 5 of the 20 units, starting
    // at 100 + 20 - 5 = 115.
    EXPECT_EQ(bar.FilledRect(), (Rect{100, 115, 200, 5}));

    // Amounts outside 0 to 1 are held to the nearer end.
    bar.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    bar.SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.0f);
}

}  // namespace
}  // namespace gk::test
