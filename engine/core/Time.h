#pragma once
// Frame time and game time. Frame time = real frame time (at most 1/3 s) x time scale;
// game time is the sum of frame times; unscaled time is real time since the start.

#include <algorithm>
#include <cstdint>

namespace gk {

class Time {
public:
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    [[nodiscard]] float DeltaTime() const { return static_cast<float>(deltaTime); }
    [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime); }
    [[nodiscard]] float GameTime() const { return static_cast<float>(gameTime); }
    [[nodiscard]] double GameTimeExact() const { return gameTime; }
    [[nodiscard]] float UnscaledTime() const { return static_cast<float>(unscaledTime); }
    [[nodiscard]] double UnscaledTimeExact() const { return unscaledTime; }
    [[nodiscard]] float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = std::max(0.0f, value); }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate; }
    // Frames per second the loop is limited to; 0 or less means unlimited.
    void SetTargetFrameRate(int value) { targetFrameRate = value; }
    // Number of the frame being run (or last run, between frames); 0 before the first.
    [[nodiscard]] int64_t FrameCount() const { return frameCount; }

    void BeginFrame(double realDelta) {
        realDelta = std::max(0.0, realDelta);
        ++frameCount;
        unscaledDeltaTime = std::min(realDelta, kMaximumDeltaTime);
        unscaledTime += realDelta;
        deltaTime = unscaledDeltaTime * static_cast<double>(timeScale);
        gameTime += deltaTime;
    }

private:
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    int targetFrameRate = 30;
    int64_t frameCount = 0;
};

}  // namespace gk
