// The game is landscape: a window up to 4:3 is all screen, a taller one letterboxes to 4:3.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace gk {
namespace {

TEST(ScreenAreaTest, AWindowTallerThanFourByThreeKeepsItsMiddleFourByThreeBand) {
    struct Case {
        glm::ivec2 window;
        glm::ivec4 area;
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}},     // 16:9
        {{2520, 1080}, {0, 0, 2520, 1080}},   // 21:9
        {{1024, 768}, {0, 0, 1024, 768}},     // exactly 4:3
        {{1000, 751}, {0, 0, 1000, 750}},     // a hair taller: the band
        {{720, 1280}, {0, 370, 720, 540}},    // a phone held upright
        {{1080, 2340}, {0, 765, 1080, 810}},  // a tall phone
        {{0, 0}, {0, 0, 1, 1}},               // a window not there yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenArea(c.window), c.area) << c.window.x << "x" << c.window.y;
    }
}

TEST(ScreenAreaTest, AHeadlessPortraitScreenIsItsBandAndSoIsItsCapture) {
    HeadlessOptions options;
    options.screenSize = {720, 1280};
    HeadlessPlatform platform(options);
    EXPECT_EQ(platform.ScreenSize(), glm::ivec2(720, 540));
    const Image capture = platform.CaptureScreen();
    EXPECT_EQ(capture.width, 720);
    EXPECT_EQ(capture.height, 540);
}

}  // namespace
}  // namespace gk
