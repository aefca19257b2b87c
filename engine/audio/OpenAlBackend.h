#pragma once
// The real sound device through OpenAL Soft, or its loopback device (ALC_SOFT_loopback), which
// mixes into memory when asked instead of to a sound card: the tests hear the real mixer that way.
// The engine's left-handed space is mirrored on z into OpenAL's right-handed one. Distance
// roll-off is worked out by the sources, so OpenAL only pans (its distance model is off).

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace gk {

class OpenAlBackend final : public AudioBackend {
public:
    // The default output device; null (and the reason in error) when none can be opened.
    static std::unique_ptr<OpenAlBackend> Open(std::string& error);
    // A loopback device mixing stereo float samples at the frequency; null when unsupported.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int frequency, std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // Loopback only: mixes the next frames into out (interleaved left, right).
    void RenderSamples(float* out, int frames);
    [[nodiscard]] bool IsLoopback() const { return loopback; }
    [[nodiscard]] const std::string& DeviceName() const { return deviceName; }

    [[nodiscard]] std::string_view Name() const override { return "openal"; }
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
    void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override;
    void Advance(double seconds) override;
    [[nodiscard]] int VoiceCount() const override { return static_cast<int>(voices.size()); }

private:
    struct Device;  // the ALC device and context
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        double cue = 0.0;  // the position set while stopped, taken by the next Play
    };
    struct Buffer {
        unsigned buffer = 0;
        std::weak_ptr<const AudioClip> clip;
    };
    OpenAlBackend(std::unique_ptr<Device> device, bool loopback);
    Voice* Find(VoiceId voice);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void MakeCurrent();

    std::unique_ptr<Device> device;
    bool loopback = false;
    std::string deviceName;
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<uint64_t, Buffer> buffers;
    VoiceId nextVoice = 1;
};

}  // namespace gk
