/*
 * Collects frame times and, once a window is full, moves the scale up one step or down as far as
 * needed.
 */
#include "engine/render/RenderScaleChooser.h"

#include <algorithm>
#include <cmath>

namespace gk {

float RenderScaleChooser::AddFrame(double seconds, double budgetSeconds) {
    frames[static_cast<size_t>(count++)] = seconds;
    if (count == kWindowFrames) {
        Choose(budgetSeconds);
        count = 0;
    }
    return Scale();
}

void RenderScaleChooser::Reset() {
    count = 0;
    steps = kFullSteps;
}

void RenderScaleChooser::Choose(double budget) {
    std::array<double, kWindowFrames> sorted = frames;
    const auto slowAt = sorted.end() - 4;
    std::nth_element(sorted.begin(), slowAt, sorted.end());
    const double slow = *slowAt;
    if (slow <= 0.0 || budget <= 0.0) return;
    const double scale = Scale();
    if (slow > kHighShare * budget) {
        // With a budget of 33.3 ms and slow frames of 40 ms at scale 1, wanted is sqrt(0.625),
        // about 0.79, so 15 steps: 0.75. The 1e-9 keeps rounding error from costing a step.
        const double wanted = scale * std::sqrt(kSettleShare * budget / slow);
        const int to = static_cast<int>(std::floor(wanted / kStep + 1e-9));
        steps = std::max(kMinimumSteps, std::min(steps - 1, to));
        return;
    }
    const double up = static_cast<double>(steps + 1) * kStep / scale;
    if (steps < kFullSteps && slow * up * up < kLowShare * budget) ++steps;
}

}  // namespace gk
