// The command line: what it takes, and the one line it prints for each bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace gk {
namespace {

// A megabyte of digits, as a broken launcher might pass.
const std::string kHugeWord(1 << 20, '9');

// Taking the list by value lets the tests write arguments in braces. The variant holds either the
// options or the error line.
std::variant<Options, std::string> Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

// One flag uses the --name=value form and the others that take a value have it as the next
// argument, so both forms are covered. --keep-running has --script beside it because it is refused
// alone, as the table of bad cases shows.
TEST(CommandLineTest, ReadsEveryFlag) {
    auto parsed = Parse({"--headless", "--data-dir", "/tmp/x", "--size", "800x600", "--device",
                         "desktop", "--seed", "42", "--script", "night.txt", "--keep-running",
                         "--frame-time=0.02", "--games-service", "offline"});
    // The part after << is evaluated on failure alone, when the variant does hold the string. On
    // success std::get would throw here.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
    const Options& o = std::get<Options>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.dataDir, "/tmp/x");
    EXPECT_EQ(o.size, glm::ivec2(800, 600));
    EXPECT_EQ(*o.device, DeviceType::Desktop);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.script, "night.txt");
    EXPECT_TRUE(o.keepRunning);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
    EXPECT_EQ(o.gamesService, "offline");
}

TEST(CommandLineTest, SceneFlagStartsTheShowcaseAndStatsFlagTurnsOnTheCounts) {
    // std::get throws when parsing failed, and gtest reports that as a failed test, so no separate
    // check comes first.
    const Options o = std::get<Options>(Parse({"--scene", "showcase", "--stats"}));
    EXPECT_EQ(o.scene, 10);
    EXPECT_TRUE(o.stats);
    const Options plain = std::get<Options>(Parse({}));
    EXPECT_FALSE(plain.scene.has_value()) << "without the flag the game starts in the loader";
    EXPECT_FALSE(plain.stats);
}

// An empty argument list is valid. device and seed stay empty instead of taking a default, which
// keeps a flag left out apart from one given.
TEST(CommandLineTest, DefaultsAreAWindowAt1280x720AtThirtyFrames) {
    const Options o = std::get<Options>(Parse({}));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.size, glm::ivec2(1280, 720));
    EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 30.0);
    EXPECT_EQ(o.gamesService, "ok");
    EXPECT_FALSE(o.device.has_value());
    EXPECT_FALSE(o.seed.has_value());
}

struct BadCase {
    // These are views, so the text behind them must outlive the test run; literals and the
    // namespace-scope kHugeWord do.
    std::vector<std::string_view> arguments;
    std::string message;
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// Runs once for each row of the table and compares the whole message, so rewording a message in
// the parser means changing its rows too.
TEST_P(BadCommandLine, SaysWhatIsWrongInOneLine) {
    auto parsed = Parse(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    const std::string& message = std::get<std::string>(parsed);
    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// The rows try missing values, malformed ones, flags given a value they do not take, and numbers
// outside a range: 0.00009 and 0.34 lie on either side of 0.0001 to 1/3. nan needs a row because
// ordered comparisons with it are false, so tests for too small and too large would both miss it.
// Read as WxH, 0x10 is a width of 0 and a height of 10. A long word is quoted up to 80 characters
// and then cut with three dots, so a megabyte of input still gives a short line.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{{"--fly"}, "unknown option \"--fly\" (try --help)"},
        BadCase{{"--size", "12"}, "--size needs WxH in pixels, like 1280x720, got \"12\""},
        BadCase{{"--size", "0x10"}, "--size needs WxH in pixels, like 1280x720, got \"0x10\""},
        BadCase{{"--size"}, "--size needs a value: WxH"},
        BadCase{{"--device", "tablet"}, "--device needs phone or desktop, got \"tablet\""},
        BadCase{{"--seed", "-3"}, "--seed needs a whole number from 0 up, got \"-3\""},
        BadCase{{"--seed", "12abc"}, "--seed needs a whole number from 0 up, got \"12abc\""},
        BadCase{{"--frame-time", "0"}, "--frame-time needs seconds from 0.0001 to 1/3, got \"0\""},
        BadCase{{"--frame-time", "nan"},
                "--frame-time needs seconds from 0.0001 to 1/3, got \"nan\""},
        BadCase{{"--frame-time", "1e-300"},
                "--frame-time needs seconds from 0.0001 to 1/3, got \"1e-300\""},
        BadCase{{"--frame-time", "0.00009"},
                "--frame-time needs seconds from 0.0001 to 1/3, got \"0.00009\""},
        BadCase{{"--frame-time", "0.34"},
                "--frame-time needs seconds from 0.0001 to 1/3, got \"0.34\""},
        BadCase{{"--frame-time", "1"}, "--frame-time needs seconds from 0.0001 to 1/3, got \"1\""},
        BadCase{{"--seed", std::string_view(kHugeWord)},
                "--seed needs a whole number from 0 up, got \"" + std::string(80, '9') + "...\""},
        BadCase{{std::string_view(kHugeWord)},
                "unknown option \"" + std::string(80, '9') + "...\" (try --help)"},
        BadCase{{"--games-service", "down"},
                "--games-service needs ok, fail, offline or reports-fail, got \"down\""},
        BadCase{{"--headless=yes"}, "--headless takes no value"},
        BadCase{{"--keep-running"}, "--keep-running goes with --script"},
        BadCase{{"--night", "0"}, "--night needs a night from 1 to 5, got \"0\""},
        BadCase{{"--night", "6"}, "--night needs a night from 1 to 5, got \"6\""},
        BadCase{{"--night", "two"}, "--night needs a night from 1 to 5, got \"two\""},
        BadCase{{"--scene", "night"}, "--scene needs one of showcase, got \"night\""},
        BadCase{{"--scene"}, "--scene needs a value: NAME"},
        BadCase{{"--stats=1"}, "--stats takes no value"},
        BadCase{{"--render-scale", "0.4"},
                "--render-scale needs a scale from 0.5 to 1, got \"0.4\""},
        BadCase{{"--render-scale", "1.5"},
                "--render-scale needs a scale from 0.5 to 1, got \"1.5\""},
        BadCase{{"--render-scale", "half"},
                "--render-scale needs a scale from 0.5 to 1, got \"half\""}));

// Both ends of the range are among the values; the table above has 0.4 and 1.5 refused.
TEST(CommandLineTest, RenderScaleFixesTheViewsScaleFromHalfToWhole) {
    for (const auto& [text, scale] : {std::pair{"0.5", 0.5f}, {"0.75", 0.75f}, {"1", 1.0f}}) {
        auto parsed = Parse({"--render-scale", text});
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << text;
        EXPECT_FLOAT_EQ(*std::get<Options>(parsed).renderScale, scale);
    }
    EXPECT_FALSE(std::get<Options>(Parse({})).renderScale.has_value())
        << "without the flag the frame time chooses";
}

// 0.3333333333333333 reads as the same double as 1.0 / 3.0, so it tests the upper edge itself,
// while 0.34 in the table tests the refusal beyond it.
TEST(CommandLineTest, FrameTimeTakesItsWholeRangeEdgesIncluded) {
    for (const char* text : {"0.0001", "0.3333333333333333", "0.25"}) {
        auto parsed = Parse({"--frame-time", text});
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << text;
        EXPECT_DOUBLE_EQ(std::get<Options>(parsed).frameTime, std::stod(text));
    }
}

// The same four modes are listed in the error message the table expects for "down", so a new mode
// has to be added in both places.
TEST(CommandLineTest, GamesServiceTakesEachOfItsModes) {
    for (std::string_view mode : {"ok", "fail", "offline", "reports-fail"}) {
        auto parsed = Parse({"--games-service", mode});
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << mode;
        EXPECT_EQ(std::get<Options>(parsed).gamesService, mode);
    }
}

// Together with 0 and 6 in the table this pins both ends of the range. Without the flag the night
// stays empty.
TEST(CommandLineTest, NightTakesTheNightsOneToFive) {
    for (int night = 1; night <= 5; ++night) {
        const std::string text = std::to_string(night);
        auto parsed = Parse({"--night", text});
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << night;
        EXPECT_EQ(std::get<Options>(parsed).night, night);
    }
    EXPECT_FALSE(std::get<Options>(Parse({})).night.has_value());
}

}  // namespace
}  // namespace gk
