#pragma once
// A mixer group the sources route to. Its exposed "volume" parameter is in decibels: the gain
// is 10^(dB/20), and at -80 dB and below the group is silent (gain 0), not merely quiet.

#include <string_view>

namespace gk {

class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;

    // Exposed parameters by name; only "volume" exists. An unknown name logs and returns false.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    // The linear gain every routed source is scaled by.
    [[nodiscard]] float Gain() const { return gain; }
    [[nodiscard]] static float DecibelsToGain(float decibels);

private:
    float volumeDecibels = 0.0f;
    float gain = 1.0f;
};

}  // namespace gk
