#pragma once
// A mixer group the sources route to. Each of its exposed parameters is an attenuation in
// decibels (0 at the start): the gain is 10^(dB/20), and at -80 dB and below the group is
// silent (gain 0), not merely quiet. A group may feed another (its output), whose gain it takes
// on too: a scene's music group feeding the scene's master group.
//
// A default group exposes the one parameter "volume".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gk {

class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;

    AudioMixer() : AudioMixer({"volume"}) {}
    explicit AudioMixer(std::vector<std::string> exposed,
                        std::shared_ptr<const AudioMixer> output = nullptr);

    // Exposed parameters by name. An unknown name logs and returns false.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    [[nodiscard]] bool Exposes(std::string_view name) const;

    // The linear gain every routed source is scaled by: this group's and its outputs'.
    [[nodiscard]] float Gain() const;
    [[nodiscard]] const std::shared_ptr<const AudioMixer>& Output() const { return output; }
    [[nodiscard]] static float DecibelsToGain(float decibels);
    // The attenuation of a linear level 0..1 (a volume slider): silent at 0.
    [[nodiscard]] static float LevelToDecibels(float level);

private:
    struct Parameter {
        std::string name;
        float decibels = 0.0f;
        float gain = 1.0f;
    };
    [[nodiscard]] const Parameter* Find(std::string_view name) const;

    std::vector<Parameter> parameters;
    std::shared_ptr<const AudioMixer> output;
};

}  // namespace gk
