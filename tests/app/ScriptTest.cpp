// The automation script: what each line becomes, and the message for each bad line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Script.h"

namespace gk {
namespace {

// Tests the script parser on plain text, with no app or engine. ParseScript takes a name for its
// messages, the text and a screen size, and returns either a Script or an error string, so the
// tests check which one is held before reading it. Good text is judged by the fields of its
// commands and bad text by the exact message. The screen size sets the coordinate limits, four
// times each side both ways: 1280 x 720 allows X from -5120 to 5120 and Y from -2880 to 2880.
constexpr glm::ivec2 kScreen{1280, 720};

TEST(ScriptTest, ReadsCommandsSkippingCommentsAndBlankLines) {
    auto parsed =
        ParseScript("night.txt",
                    "# a night\n\nwait 1.5\nframes 3   # three\ntap 10 20\ntouch move 1 2 3\n"
                    "mouse up 4 5\nclick Pause\nhold Crank 2\nback\nbackground\nforeground\n"
                    "screenshot a.png\nstate\nquit",
                    kScreen);
    // The streamed std::get runs only if the assertion fails, which is when the error string is
    // the alternative held.
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<std::string>(parsed);
    const auto& commands = std::get<Script>(parsed).commands;
    // Fifteen lines less the comment and the blank one leave 13 commands. This is an assertion
    // because the indexing below depends on it.
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[0].line, 3);
    // The remark after the number on this line is dropped before the arguments are counted.
    EXPECT_EQ(commands[1].frames, 3);
    EXPECT_EQ(commands[2].position, glm::vec2(10, 20));
    EXPECT_EQ(commands[3].event, InputEventType::TouchMove);
    // The finger comes last, after x and y, so "1 2 3" is finger 3 at (1, 2).
    EXPECT_EQ(commands[3].finger, 3);
    EXPECT_EQ(commands[4].event, InputEventType::MouseUp);
    EXPECT_EQ(commands[5].name, "Pause");
    EXPECT_EQ(commands[6].name, "Crank");
    EXPECT_DOUBLE_EQ(commands[6].seconds, 2.0);
    EXPECT_EQ(commands[10].name, "a.png");
    EXPECT_EQ(commands[11].kind, CommandKind::State);
    EXPECT_EQ(commands[12].kind, CommandKind::Quit);
    // The text has no newline at its end, so this also shows that the last line is not lost.
    EXPECT_EQ(commands[12].line, 15);
}

// One row of the table: a single script line and the whole message expected for it, compared in
// full, so a change of wording in the parser has to be made here too.
struct BadLine {
    std::string text;
    std::string message;
};

class BadScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScript, NamesTheFileAndLine) {
    auto parsed = ParseScript("night.txt", "state\n" + GetParam().text + "\nstate\n", kScreen);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), GetParam().message);
}

// The rows cover unknown words, wrong argument counts, text that is not a number and values just
// past a limit, such as 86400.5 seconds, 10000001 frames or Y -2881. The word after touch or mouse
// counts as an argument, so "mouse down 1" is reported as 2. The finger may be left out: "touch up
// 1e30 0" gets as far as the coordinate check.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScript,
    ::testing::Values(
        BadLine{"tapp 1 2", "night.txt:2: unknown command \"tapp\""},
        BadLine{"tapobject", "night.txt:2: tapobject takes 1 argument, got 0 (tapobject NAME)"},
        BadLine{"tapobject 1 2", "night.txt:2: tapobject takes 1 argument, got 2 (tapobject NAME)"},
        BadLine{"wait", "night.txt:2: wait takes 1 argument, got 0 (wait SECONDS)"},
        BadLine{"wait 1 2", "night.txt:2: wait takes 1 argument, got 2 (wait SECONDS)"},
        BadLine{"wait soon",
                "night.txt:2: wait needs seconds (a number from 0 to 86400), got \"soon\""},
        BadLine{"wait -1",
                "night.txt:2: wait needs seconds (a number from 0 to 86400), got \"-1\""},
        BadLine{"wait 1e308",
                "night.txt:2: wait needs seconds (a number from 0 to 86400), got \"1e308\""},
        BadLine{"wait 86400.5",
                "night.txt:2: wait needs seconds (a number from 0 to 86400), got \"86400.5\""},
        BadLine{"hold Crank 1e9",
                "night.txt:2: hold needs seconds (a number from 0 to 86400), got \"1e9\""},
        BadLine{"frames 2.5",
                "night.txt:2: frames needs a whole number of frames from 0 to "
                "10000000, got \"2.5\""},
        BadLine{"frames 2147483647",
                "night.txt:2: frames needs a whole number of frames from 0 "
                "to 10000000, got \"2147483647\""},
        BadLine{"frames 10000001",
                "night.txt:2: frames needs a whole number of frames from 0 to "
                "10000000, got \"10000001\""},
        BadLine{"tap 1", "night.txt:2: tap takes 2 arguments, got 1 (tap X Y)"},
        BadLine{"tap x 1",
                "night.txt:2: tap needs X Y in screen pixels (X from -5120 to 5120, Y "
                "from -2880 to 2880), got \"x\" \"1\""},
        BadLine{"tap 5121 0",
                "night.txt:2: tap needs X Y in screen pixels (X from -5120 to 5120, "
                "Y from -2880 to 2880), got \"5121\" \"0\""},
        BadLine{"mouse move 0 -2881",
                "night.txt:2: mouse needs X Y in screen pixels (X from -5120 "
                "to 5120, Y from -2880 to 2880), got \"0\" \"-2881\""},
        BadLine{"touch up 1e30 0",
                "night.txt:2: touch needs X Y in screen pixels (X from -5120 to "
                "5120, Y from -2880 to 2880), got \"1e30\" \"0\""},
        BadLine{"touch press 1 2", "night.txt:2: touch needs down, move or up, got \"press\""},
        BadLine{"touch down 1 2 -1",
                "night.txt:2: touch needs a finger number from 0 to 9, got \"-1\""},
        BadLine{"touch down 1 2 10",
                "night.txt:2: touch needs a finger number from 0 to 9, got \"10\""},
        BadLine{"mouse down 1",
                "night.txt:2: mouse takes 3 arguments, got 2 (mouse down|move|up X Y)"},
        BadLine{"hold Crank", "night.txt:2: hold takes 2 arguments, got 1 (hold NAME SECONDS)"},
        BadLine{"state now", "night.txt:2: state takes 0 arguments, got 1 (state)"},
        BadLine{"quit 0", "night.txt:2: quit takes 0 arguments, got 1 (quit)"}));

// The limits are inclusive. The tap and the touch use opposite signs, so both ends of both axes
// are tried.
TEST(ScriptTest, TheLargestValuesAllowedAreTaken) {
    auto parsed =
        ParseScript("edge.txt",
                    "wait 86400\nframes 10000000\ntap -5120 2880\ntouch down 5120 -2880 9\n"
                    "hold Crank 86400\n",
                    kScreen);
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<std::string>(parsed);
    const auto& commands = std::get<Script>(parsed).commands;
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[1].frames, 10000000);
    EXPECT_EQ(commands[2].position, glm::vec2(-5120, 2880));
    EXPECT_EQ(commands[3].finger, 9);

    // The bounds follow the screen the script plays on.
    EXPECT_TRUE(std::holds_alternative<Script>(ParseScript("small.txt", "tap 256 0", {64, 32})));
    // On a 64 x 32 screen the limit is 4 x 64 = 256, so 256 is taken above and 257 is refused.
    EXPECT_TRUE(
        std::holds_alternative<std::string>(ParseScript("small.txt", "tap 257 0", {64, 32})));
}

TEST(ScriptTest, AHugeBadWordIsEchoedCutShort) {
    // About a million characters, far more than a message should repeat.
    const std::string word(1 << 20, 'x');
    // The word is tried as the command, as a number and as the touch action, since each is quoted
    // by a different message.
    for (const std::string& line : {word, "wait " + word, "touch " + word + " 1 2"}) {
        auto parsed = ParseScript("huge.txt", line, kScreen);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        const std::string& message = std::get<std::string>(parsed);
        // The limit covers the whole message, and the failure text is cut as well so that a
        // regression does not flood the log.
        EXPECT_LT(message.size(), 200u) << message.substr(0, 200);
        // The first 80 characters are kept, followed by three dots inside the quotes.
        EXPECT_THAT(message, ::testing::HasSubstr("\"" + std::string(80, 'x') + "...\""));
    }
}

TEST(ScriptTest, AMissingFileIsReported) {
    // A file that cannot be read comes back as an error string, like a parse error, so callers
    // handle both in the same way.
    auto loaded = LoadScript("/nonexistent/night.txt", kScreen);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_THAT(std::get<std::string>(loaded),
                ::testing::HasSubstr("cannot read script \"/nonexistent/night.txt\""));
}

}  // namespace
}  // namespace gk
