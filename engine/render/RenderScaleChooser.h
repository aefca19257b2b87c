#pragma once
// Chooses the scale of the window the 3D view is drawn at, so that frames stay within their
// budget on a weak GPU. The pixels shaded go with the square of the scale, and most of a weak
// device's frame is shading, so:
//  - every kWindowFrames frames it looks at the window's slow frames: its fourth slowest, so that
//    up to three hitches (a scene load, a stall elsewhere on the device) do not count;
//  - above kHighShare of the budget the scale drops, at once by as much as the square law says
//    brings the slow frames to kSettleShare of it (at least one step);
//  - when even the next step up would stay below kLowShare of the budget, it rises one step;
//  - in steps of kStep, never below kMinimumScale nor above 1.
// The gap between the two shares keeps it from swinging between two neighbouring scales.

#include <array>

namespace gk {

class RenderScaleChooser {
public:
    static constexpr int kWindowFrames = 30;
    static constexpr float kMinimumScale = 0.5f;
    static constexpr float kStep = 0.05f;
    static constexpr double kHighShare = 0.85;
    static constexpr double kSettleShare = 0.75;
    static constexpr double kLowShare = 0.7;

    // Takes the time the last frame took to make and show, without any wait for the frame
    // rate, against a budget of budgetSeconds; returns the scale to draw the next frames at.
    float AddFrame(double seconds, double budgetSeconds);
    [[nodiscard]] float Scale() const { return static_cast<float>(steps) * kStep; }
    // Back to full scale with no frames seen.
    void Reset();

private:
    static constexpr int kFullSteps = 20;     // 1 / kStep
    static constexpr int kMinimumSteps = 10;  // kMinimumScale / kStep
    void Choose(double budgetSeconds);

    std::array<double, kWindowFrames> frames{};
    int count = 0;
    int steps = kFullSteps;  // the scale in whole steps, exact
};

}  // namespace gk
