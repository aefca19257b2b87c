#pragma once
// A sound held in memory: PCM samples, mono or stereo, as 32-bit floats or 16-bit integers,
// made by code. Clips are shared (std::shared_ptr) between the sources that play them.
//
// A clip can also stand for a sound still being made (on a worker: see engine/core/Work.h), so
// that a scene can be built and given its clips without waiting for them: the first read of its
// sound (its samples, length, format) takes it over, waiting for it if need be.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gk {

enum class SampleFormat { Float32, Int16 };

class AudioClip {
public:
    // Interleaved samples (left, right, left, ... for stereo); channels is 1 or 2. A sample
    // count that is not a whole number of frames is cut to the last whole frame.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int frequency);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::vector<int16_t> samples,
                                                int channels, int frequency);
    // A clip whose sound make() hands over, once, when it is first read.
    static std::shared_ptr<AudioClip> Later(std::string name,
                                            std::function<std::shared_ptr<const AudioClip>()> make);

    std::string name;

    [[nodiscard]] int Channels() const { return Sound().channels; }
    [[nodiscard]] int Frequency() const { return Sound().frequency; }
    [[nodiscard]] SampleFormat Format() const { return Sound().format; }
    // Frames (one sample per channel each).
    [[nodiscard]] int64_t Samples() const { return Sound().frames; }
    // Seconds.
    [[nodiscard]] double Length() const {
        return static_cast<double>(Sound().frames) / Sound().frequency;
    }
    // One sample as a float in [-1, 1], whatever the format.
    [[nodiscard]] float Sample(int64_t frame, int channel = 0) const;
    [[nodiscard]] const std::vector<float>& FloatData() const { return Sound().floats; }
    [[nodiscard]] const std::vector<int16_t>& Int16Data() const { return Sound().ints; }
    // Its sound is here (always, but for a Later clip not yet read).
    [[nodiscard]] bool IsMade() const;
    // A number no other clip of this run has (backends key their buffers on it).
    [[nodiscard]] uint64_t Id() const { return id; }

    // Writes the clip as a 16-bit PCM WAV file; false (and a logged line) on failure.
    bool SaveWav(const std::filesystem::path& path) const;

private:
    struct Pending {
        std::once_flag once;
        std::function<std::shared_ptr<const AudioClip>()> make;
        std::shared_ptr<const AudioClip> made;
    };

    AudioClip() = default;
    static std::shared_ptr<AudioClip> Make(std::string name, int channels, int frequency);
    // The clip that holds the sound: this one, or the one a Later clip was handed.
    [[nodiscard]] const AudioClip& Sound() const;

    std::vector<float> floats;
    std::vector<int16_t> ints;
    SampleFormat format = SampleFormat::Float32;
    int channels = 1;
    int frequency = 44100;
    int64_t frames = 0;
    uint64_t id = 0;
    std::unique_ptr<Pending> later;
};

}  // namespace gk
