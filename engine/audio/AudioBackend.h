#pragma once
// What the audio sources need from a sound device: voices that play a clip with a gain, a pitch,
// a loop flag and a place, and a listener. Backends: OpenAlBackend (the real OpenAL Soft
// device, or its loopback for tests) and NullAudioBackend (headless runs: no sound, the same
// state machine).
//
// A voice is Stopped (position 0), Playing or Paused (keeps its position). Play on a stopped
// voice starts at the position set while stopped (0 unless set); a voice that reaches the end
// of a clip without loop stops by itself; a looping one wraps.

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace gk {

using VoiceId = uint32_t;  // 0 is no voice

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
    float gain = 1.0f;   // every factor applied: volume, mixer, distance
    float pitch = 1.0f;  // playback speed; 1 is the clip's own
    bool loop = false;
    bool spatial = false;      // placed in the world (panned) rather than at the listener
    glm::vec3 position{0.0f};  // world position (engine space: left-handed, +z forward)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    [[nodiscard]] virtual std::string_view Name() const = 0;
    [[nodiscard]] virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Stops the voice and gives it a clip (or none).
    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Play(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    [[nodiscard]] virtual VoiceState State(VoiceId voice) = 0;
    // Play position in seconds of the clip.
    [[nodiscard]] virtual double GetTime(VoiceId voice) = 0;
    virtual void SetTime(VoiceId voice, double seconds) = 0;
    virtual void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) = 0;
    // Real seconds went by (the frame's unscaled time); a device with a clock of its own ignores
    // it.
    virtual void Advance(double seconds) { (void)seconds; }
    [[nodiscard]] virtual int VoiceCount() const = 0;
};

// The device for this run: the null device when headless, else the real one, falling back to
// the null device (with one logged line) when no sound device can be opened.
[[nodiscard]] std::unique_ptr<AudioBackend> MakeAudioBackend(bool headless);

}  // namespace gk
