// The 3D view's scale as the frame time chooses it: sequences of frame times and the scales
// they lead to, a window of frames at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderScaleChooser.h"

namespace gk {
namespace {

constexpr double kBudget = 1.0 / 30.0;

// A window of frames: all of them take ms, but the `slow` last ones take slowMs.
struct Window {
    double ms;
    int slow = 0;
    double slowMs = 0.0;
};

struct ScaleCase {
    std::string what;
    std::vector<Window> windows;
    std::vector<float> scales;  // after each window
};

class RenderScaleChooserTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScaleChooserTable, LeadsToTheseScales) {
    RenderScaleChooser chooser;
    const ScaleCase& c = GetParam();
    ASSERT_EQ(c.windows.size(), c.scales.size());
    for (size_t w = 0; w < c.windows.size(); ++w) {
        const float before = chooser.Scale();
        for (int frame = 0; frame < RenderScaleChooser::kWindowFrames; ++frame) {
            const bool slow = frame >= RenderScaleChooser::kWindowFrames - c.windows[w].slow;
            const double ms = slow ? c.windows[w].slowMs : c.windows[w].ms;
            const float scale = chooser.AddFrame(ms / 1000.0, kBudget);
            if (frame + 1 < RenderScaleChooser::kWindowFrames) {
                ASSERT_EQ(scale, before) << c.what << ": the scale only changes once a window";
            }
        }
        EXPECT_NEAR(chooser.Scale(), c.scales[w], 1e-4) << c.what << ", window " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderScaleChooserTable,
    ::testing::Values(
        ScaleCase{"frames well within the budget keep the full scale", {{12}, {20}}, {1.0f, 1.0f}},
        // 56 ms at 1: the square law asks for 1 * sqrt(25 / 56) = 0.668, so 0.65 at once.
        ScaleCase{"a slow room drops at once as far as the square law says", {{56}}, {0.65f}},
        // 29 ms: 1 * sqrt(25 / 29) = 0.93, so 0.9.
        ScaleCase{
            "just over the line drops to where the slow frames settle below it", {{29}}, {0.9f}},
        ScaleCase{"however slow, never below one half", {{200}, {200}}, {0.5f, 0.5f}},
        ScaleCase{"three hitches in a window do not count, four do",
                  {{12, 3, 100}, {12, 4, 100}},
                  {1.0f, 0.5f}},
        // At 0.65, 14 ms would be 14 * (0.7 / 0.65)^2 = 16.2 ms a step up: below 23.3, so up;
        // at 0.7, 22 ms would be 25.3 a step up, so it stays.
        ScaleCase{"fast frames climb back one step a window, and stop where the next would be "
                  "slow",
                  {{56}, {14}, {22}, {22}},
                  {0.65f, 0.7f, 0.7f, 0.7f}},
        ScaleCase{"in between the two lines it holds its scale",
                  {{56}, {21.5}, {21.5}},
                  {0.65f, 0.65f, 0.65f}},
        ScaleCase{"back at full scale it climbs no higher",
                  {{29}, {5}, {5}, {5}},
                  {0.9f, 0.95f, 1.0f, 1.0f}}));

TEST(RenderScaleChooserTest, ResetReturnsToFullScaleWithAFreshWindow) {
    RenderScaleChooser chooser;
    for (int i = 0; i < RenderScaleChooser::kWindowFrames; ++i) chooser.AddFrame(0.1, kBudget);
    ASSERT_EQ(chooser.Scale(), 0.5f);
    for (int i = 0; i < 10; ++i) chooser.AddFrame(0.1, kBudget);
    chooser.Reset();
    EXPECT_EQ(chooser.Scale(), 1.0f);
    // The ten slow frames before the reset are not part of the next window.
    for (int i = 0; i < RenderScaleChooser::kWindowFrames - 1; ++i) chooser.AddFrame(0.1, kBudget);
    EXPECT_EQ(chooser.Scale(), 1.0f);
}

TEST(RenderScaleChooserTest, TheBudgetIsTheFrameRatesShare) {
    // 25 ms is fine at 30 fps and too slow at 60 fps.
    RenderScaleChooser at30, at60;
    for (int i = 0; i < RenderScaleChooser::kWindowFrames; ++i) {
        at30.AddFrame(0.025, 1.0 / 30.0);
        at60.AddFrame(0.025, 1.0 / 60.0);
    }
    EXPECT_EQ(at30.Scale(), 1.0f);
    EXPECT_LT(at60.Scale(), 0.75f);
}

}  // namespace
}  // namespace gk
