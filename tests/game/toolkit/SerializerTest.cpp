// The XML writer and reader, and objects through them.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/toolkit/Serializer.h"

namespace gk::test {
namespace {

// Objects with a static field list are turned into XML text and back here, and single numbers into
// text and back. Torch and NightRecord stand in for saved data: each names its element in kXmlName
// and pairs element names with members in XmlFields, and their equality lets a test compare a
// whole object after a round trip. The first tests fix the exact output and the lossless return
// trip, the next ones what the reader tolerates and what it refuses, and the last the nesting
// limit and the number format.
struct Torch {
    int id = 0;
    float fuel = 0.0f;
    static constexpr std::string_view kXmlName = "Torch";
    static constexpr auto XmlFields() {
        return std::tuple{XmlField("id", &Torch::id), XmlField("fuel", &Torch::fuel)};
    }
    // Memberwise equality, which NightRecord's own comparison needs for its torches and spare. It
    // treats -0.0f and 0.0f as equal and NaN as unequal to itself.
    bool operator==(const Torch&) const = default;
};

struct NightRecord {
    int night = 1;
    int64_t seed = 0;
    double seconds = 0.0;
    bool won = false;
    // The default is not empty, so a missing note, which stays "none", can be told from an empty
    // one.
    std::string note = "none";
    std::vector<int> blocks;
    std::vector<std::string> tips;
    std::vector<Torch> torches;
    Torch spare;
    static constexpr std::string_view kXmlName = "NightRecord";
    // The order here is the order of the elements in the output. A list's items are named after
    // their type, as in int or Torch, while a single nested object such as spare takes the field's
    // name.
    static constexpr auto XmlFields() {
        return std::tuple{
            XmlField("night", &NightRecord::night),     XmlField("seed", &NightRecord::seed),
            XmlField("seconds", &NightRecord::seconds), XmlField("won", &NightRecord::won),
            XmlField("note", &NightRecord::note),       XmlField("blocks", &NightRecord::blocks),
            XmlField("tips", &NightRecord::tips),       XmlField("torches", &NightRecord::torches),
            XmlField("spare", &NightRecord::spare)};
    }
    bool operator==(const NightRecord&) const = default;
};

TEST(SerializerTest, AnObjectIsWrittenAsTheUsualDocument) {
    NightRecord record;
    record.night = 3;
    record.won = true;
    // An empty string still has to be written, as an empty element. If it were left out, reading
    // would bring back "none".
    record.note = "";
    record.blocks = {4, -2};
    record.torches = {{1, 0.5f}};
    // 0.1f has to come out as 0.1. Widened to double first, it would show the float's error as
    // 0.10000000149.
    record.spare = {2, 0.1f};
    EXPECT_EQ(Serializer::SerializeObject(record),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<NightRecord xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <night>3</night>\n"
              "  <seed>0</seed>\n"
              "  <seconds>0</seconds>\n"
              "  <won>true</won>\n"
              "  <note />\n"
              "  <blocks>\n"
              "    <int>4</int>\n"
              "    <int>-2</int>\n"
              "  </blocks>\n"
              "  <tips />\n"
              "  <torches>\n"
              "    <Torch>\n"
              "      <id>1</id>\n"
              "      <fuel>0.5</fuel>\n"
              "    </Torch>\n"
              "  </torches>\n"
              "  <spare>\n"
              "    <id>2</id>\n"
              "    <fuel>0.1</fuel>\n"
              "  </spare>\n"
              "</NightRecord>");
}

TEST(SerializerTest, ObjectsRoundTripExactly) {
    NightRecord record;
    record.night = -7;
    record.seed = std::numeric_limits<int64_t>::min();
    // The sum is 0.30000000000000004 as a double, so rounding to fewer digits would fail the
    // comparison.
    record.seconds = 0.1 + 0.2;
    // Each part can be lost in XML: outer spaces by trimming, markup characters and ]]> by missing
    // escapes, and \r\n by the line-end rule that turns it into \n. The \x01 is not a legal XML
    // 1.0 character, yet it must survive too.
    record.note = "  <b>Tom & \"Jerry\"</b>\r\n\ttabbed ]]> caf\xC3\xA9 \x01";
    record.blocks = {0, 2147483647, -2147483647 - 1};
    record.tips = {"", " spaced ", "a&b"};
    record.torches = {{1, 1e-30f}, {2, std::numeric_limits<float>::max()}, {3, -0.0f}};
    record.spare = {9, std::numeric_limits<float>::infinity()};
    const std::optional<NightRecord> back =
        Serializer::DeserializeObject<NightRecord>(Serializer::SerializeObject(record));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    // The equality above cannot see the sign of zero, so the third torch's -0.0f is checked by its
    // sign bit.
    EXPECT_TRUE(std::signbit(back->torches[2].fuel));
}

// The byte order mark, the comment, the extra attribute and the unknown element with its child are
// all passed over. In blocks the long item is skipped and " 6 " is read as 6, giving {5, 6}.
TEST(SerializerTest, ReadingKeepsDefaultsForMissingFieldsAndSkipsWhatItDoesNotKnow) {
    const auto record = Serializer::DeserializeObject<NightRecord>(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n"
        "<NightRecord extra='1'><won>1</won><unknown><deep/></unknown>"
        "<note><![CDATA[<raw & text>]]> &#x263A;&#65;</note>"
        "<blocks><int>5</int><long>99</long><int> 6 </int></blocks></NightRecord>\n");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->night, 1);
    EXPECT_TRUE(record->won);
    // The literal is split because a hex escape takes every hex digit that follows, so \xBA would
    // swallow the A. The three bytes are U+263A in UTF-8, and the A comes from &#65;.
    EXPECT_EQ(record->note,
              "<raw & text> \xE2\x98\xBA"
              "A");
    EXPECT_EQ(record->blocks, (std::vector<int>{5, 6}));
    EXPECT_EQ(record->spare, Torch{});
}

TEST(SerializerTest, TextsWithoutTheObjectGiveNone) {
    struct Case {
        const char* why;
        std::string text;
    };
    // One bad value refuses the whole object, unlike a missing field, which keeps its default. The
    // out-of-range case is one above the largest int, 2147483647.
    for (const Case& c : std::vector<Case>{
             {"empty", ""},
             {"not XML", "night=3"},
             {"another root element", "<Torch><id>1</id></Torch>"},
             {"unclosed", "<NightRecord><night>3</night>"},
             {"mismatched end tag", "<NightRecord><night>3</nite></NightRecord>"},
             {"two roots", "<NightRecord/><NightRecord/>"},
             {"text after the root", "<NightRecord/>x"},
             {"a bad number", "<NightRecord><night>three</night></NightRecord>"},
             {"an int out of range", "<NightRecord><night>2147483648</night></NightRecord>"},
             {"a bad boolean", "<NightRecord><won>yes</won></NightRecord>"},
             {"a bad list item", "<NightRecord><blocks><int>1.5</int></blocks></NightRecord>"},
             {"an unknown entity", "<NightRecord><note>&bogus;</note></NightRecord>"},
             {"a null reference", "<NightRecord><note>&#0;</note></NightRecord>"},
             {"a document type", "<!DOCTYPE NightRecord [<!ENTITY x 'y'>]><NightRecord/>"},
             {"an unquoted attribute", "<NightRecord a=1/>"},
         }) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(Serializer::DeserializeObject<NightRecord>(c.text).has_value());
    }
}

// Unknown elements count towards the depth even though their content is ignored. The reader must
// give up on 100000 levels by returning none, while 60 levels inside the root, properly closed,
// still have to be read.
TEST(SerializerTest, NestingIsLimitedSoAHostileDocumentCannotExhaustTheStack) {
    std::string deep = "<NightRecord>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_FALSE(Serializer::DeserializeObject<NightRecord>(deep).has_value());
    std::string fine = "<NightRecord>";
    for (int i = 0; i < 60; ++i) fine += "<a>";
    for (int i = 0; i < 60; ++i) fine += "</a>";
    fine += "</NightRecord>";
    EXPECT_TRUE(Serializer::DeserializeObject<NightRecord>(fine).has_value());
}

TEST(SerializerTest, FloatsAreWrittenInTheirShortestExactForm) {
    EXPECT_EQ(Serializer::ToText(0.1f), "0.1");
    EXPECT_EQ(Serializer::ToText(1e-30f), "1e-30");
    // NaN and INF are the XML Schema spellings. Reading is just as strict, so "inf" is refused
    // below.
    EXPECT_EQ(Serializer::ToText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(Serializer::ToText(-std::numeric_limits<double>::infinity()), "-INF");
    float value = 0.0f;
    EXPECT_TRUE(Serializer::FromText("NaN", value));
    // NaN never equals itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(Serializer::FromText("inf", value));
    // The number must use up the whole text; a valid start such as 1.5 is not enough.
    EXPECT_FALSE(Serializer::FromText("1.5x", value));
}

}  // namespace
}  // namespace gk::test
