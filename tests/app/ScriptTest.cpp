// The automation script: what each line becomes, and the message for each bad line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Script.h"

namespace gk {
namespace {

TEST(ScriptTest, ReadsCommandsSkippingCommentsAndBlankLines) {
    auto parsed =
        ParseScript("night.txt",
                    "# a night\n\nwait 1.5\nframes 3   # three\ntap 10 20\ntouch move 1 2 3\n"
                    "mouse up 4 5\nclick Pause\nhold Crank 2\nback\nbackground\nforeground\n"
                    "screenshot a.png\nstate\nquit");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<std::string>(parsed);
    const auto& commands = std::get<Script>(parsed).commands;
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].frames, 3);
    EXPECT_EQ(commands[2].position, glm::vec2(10, 20));
    EXPECT_EQ(commands[3].event, InputEventType::TouchMove);
    EXPECT_EQ(commands[3].finger, 3);
    EXPECT_EQ(commands[4].event, InputEventType::MouseUp);
    EXPECT_EQ(commands[5].name, "Pause");
    EXPECT_EQ(commands[6].name, "Crank");
    EXPECT_DOUBLE_EQ(commands[6].seconds, 2.0);
    EXPECT_EQ(commands[10].name, "a.png");
    EXPECT_EQ(commands[11].kind, CommandKind::State);
    EXPECT_EQ(commands[12].kind, CommandKind::Quit);
    EXPECT_EQ(commands[12].line, 15);
}

struct BadLine {
    std::string text;
    std::string message;
};

class BadScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScript, NamesTheFileAndLine) {
    auto parsed = ParseScript("night.txt", "state\n" + GetParam().text + "\nstate\n");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScript,
    ::testing::Values(
        BadLine{"tapp 1 2", "night.txt:2: unknown command \"tapp\""},
        BadLine{"tapobject", "night.txt:2: tapobject takes 1 argument, got 0 (tapobject NAME)"},
        BadLine{"tapobject 1 2", "night.txt:2: tapobject takes 1 argument, got 2 (tapobject NAME)"},
        BadLine{"wait", "night.txt:2: wait takes 1 argument, got 0 (wait SECONDS)"},
        BadLine{"wait 1 2", "night.txt:2: wait takes 1 argument, got 2 (wait SECONDS)"},
        BadLine{"wait soon", "night.txt:2: wait needs seconds (a number from 0 up), got \"soon\""},
        BadLine{"wait -1", "night.txt:2: wait needs seconds (a number from 0 up), got \"-1\""},
        BadLine{"frames 2.5",
                "night.txt:2: frames needs a whole number of frames from 0 up, got \"2.5\""},
        BadLine{"tap 1", "night.txt:2: tap takes 2 arguments, got 1 (tap X Y)"},
        BadLine{"tap x 1", "night.txt:2: tap needs X Y in screen pixels, got \"x\" \"1\""},
        BadLine{"touch press 1 2", "night.txt:2: touch needs down, move or up, got \"press\""},
        BadLine{"touch down 1 2 -1",
                "night.txt:2: touch needs a finger number from 0 up, got \"-1\""},
        BadLine{"mouse down 1",
                "night.txt:2: mouse takes 3 arguments, got 2 (mouse down|move|up X Y)"},
        BadLine{"hold Crank", "night.txt:2: hold takes 2 arguments, got 1 (hold NAME SECONDS)"},
        BadLine{"state now", "night.txt:2: state takes 0 arguments, got 1 (state)"},
        BadLine{"quit 0", "night.txt:2: quit takes 0 arguments, got 1 (quit)"}));

TEST(ScriptTest, AMissingFileIsReported) {
    auto loaded = LoadScript("/nonexistent/night.txt");
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_THAT(std::get<std::string>(loaded),
                ::testing::HasSubstr("cannot read script \"/nonexistent/night.txt\""));
}

}  // namespace
}  // namespace gk
