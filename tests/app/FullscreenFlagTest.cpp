// The window flags of the command line.

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace gk::test {
namespace {

// Parses no argument, the bare flag and the flag with a value: full screen stays off unless asked
// for, a value yields an error text in place of the options, and the usage text names the flag.
TEST(CommandLine, FullscreenIsASwitchOffByDefault) {
    const std::vector<std::string_view> none;
    const std::vector<std::string_view> on = {"--fullscreen"};
    const std::vector<std::string_view> valued = {"--fullscreen=yes"};
    EXPECT_FALSE(std::get<Options>(ParseCommandLine(none)).fullscreen);
    EXPECT_TRUE(std::get<Options>(ParseCommandLine(on)).fullscreen);
    ASSERT_TRUE(std::holds_alternative<std::string>(ParseCommandLine(valued)));
    EXPECT_EQ(std::get<std::string>(ParseCommandLine(valued)), "--fullscreen takes no value");
    EXPECT_NE(Usage().find("--fullscreen"), std::string::npos);
}

}  // namespace
}  // namespace gk::test
