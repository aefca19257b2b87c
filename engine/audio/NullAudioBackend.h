#pragma once
// A silent device that keeps the voices' state machine: positions advance with the real time
// it is told about, times the pitch; a voice without loop stops at the clip's end, a looping
// one wraps.

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace gk {

class NullAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] std::string_view Name() const override { return "null"; }
    [[nodiscard]] VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    [[nodiscard]] VoiceState State(VoiceId voice) override;
    [[nodiscard]] double GetTime(VoiceId voice) override;
    void SetTime(VoiceId voice, double seconds) override;
    void SetListener(glm::vec3, glm::vec3, glm::vec3) override {}
    void Advance(double seconds) override;
    [[nodiscard]] int VoiceCount() const override { return static_cast<int>(voices.size()); }

    // The settings a voice was last given (tests read the gain the sources worked out).
    [[nodiscard]] const VoiceSettings* Settings(VoiceId voice) const;
    // The settings of every playing voice.
    [[nodiscard]] std::vector<VoiceSettings> PlayingVoices() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        VoiceState state = VoiceState::Stopped;
        double time = 0.0;
    };
    Voice* Find(VoiceId voice);

    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextVoice = 1;
};

}  // namespace gk
