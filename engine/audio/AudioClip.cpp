/*
 * Builds clips from float or integer samples, reads them back as floats and writes them as WAV.
 * The factories go through Make, which corrects the format and gives the id, then store the
 * samples in one of two vectors. A clip from Later holds a function instead; the first read runs
 * it through Sound, and reads are then served by the clip it returned.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"

namespace gk {
namespace {

// Atomic, so clips made on different threads still get different ids. Counting starts at 1, which
// leaves the default id 0 unused.
std::atomic<uint64_t> nextClipId{1};

// Writes the lowest byte first, as WAV needs, whatever the machine's own byte order: 44100
// (0xAC44) becomes 44 AC 00 00.
void PutU32(std::ofstream& out, uint32_t value) {
    const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff),
                           char((value >> 16) & 0xff), char((value >> 24) & 0xff)};
    out.write(bytes, 4);
}
void PutU16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {char(value & 0xff), char((value >> 8) & 0xff)};
    out.write(bytes, 2);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, int channels, int frequency) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    if (channels != 1 && channels != 2) {
        Log::Warning("AudioClip '" + clip->name + "': " + std::to_string(channels) +
                     " channels asked; clips are mono or stereo, made mono");
        channels = 1;
    }
    if (frequency <= 0) {
        Log::Warning("AudioClip '" + clip->name + "': bad frequency, 44100 Hz used");
        frequency = 44100;
    }
    clip->channels = channels;
    clip->frequency = frequency;
    clip->id = nextClipId++;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int frequency) {
    auto clip = Make(std::move(name), channels, frequency);
    // Uses the clip's channel count, which Make may have corrected, not the argument. Seven stereo
    // samples are cut to six, giving three frames.
    samples.resize(samples.size() - samples.size() % clip->channels);
    for (float& sample : samples)
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    clip->frames = static_cast<int64_t>(samples.size()) / clip->channels;
    clip->floats = std::move(samples);
    clip->format = SampleFormat::Float32;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::vector<int16_t> samples,
                                                int channels, int frequency) {
    auto clip = Make(std::move(name), channels, frequency);
    samples.resize(samples.size() - samples.size() % clip->channels);
    clip->frames = static_cast<int64_t>(samples.size()) / clip->channels;
    clip->ints = std::move(samples);
    clip->format = SampleFormat::Int16;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Later(
    std::string name, std::function<std::shared_ptr<const AudioClip>()> make) {
    // These format values are placeholders; the accessors read those of the clip that make
    // returns. The id stays this clip's own.
    auto clip = Make(std::move(name), 1, 44100);
    clip->later = std::make_unique<Pending>();
    clip->later->make = std::move(make);
    return clip;
}

const AudioClip& AudioClip::Sound() const {
    if (!later) return *this;
    // Concurrent first readers wait here until one of them has run make. If make throws, the flag
    // stays unset and the next read tries again.
    std::call_once(later->once, [this] {
        later->made = later->make ? later->make() : nullptr;
        // Releases whatever the function captured, as it is not needed again.
        later->make = nullptr;
        if (!later->made) {
            Log::Warning("AudioClip '" + name + "': its sound was never made; it stays silent");
            // An empty clip stands in, so there is something to dereference below and its length
            // is 0.
            later->made = FromFloat(name, {}, 1, 44100);
        }
    });
    return *later->made;
}

bool AudioClip::IsMade() const {
    return !later || later->made != nullptr;
}

float AudioClip::Sample(int64_t frame, int channel) const {
    const AudioClip& sound = Sound();
    if (&sound != this) return sound.Sample(frame, channel);
    // Reads outside the clip give silence, so callers may run past either end.
    if (frame < 0 || frame >= frames || channel < 0 || channel >= channels) return 0.0f;
    // Samples are interleaved: frame 3, channel 1 of a stereo clip is index 7.
    const size_t index = static_cast<size_t>(frame * channels + channel);
    if (format == SampleFormat::Float32) return floats[index];
    return static_cast<float>(ints[index]) / 32768.0f;
}

bool AudioClip::SaveWav(const std::filesystem::path& path) const {
    if (const AudioClip& sound = Sound(); &sound != this) return sound.SaveWav(path);
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        Log::Warning("AudioClip '" + name + "': cannot write " + path.string());
        return false;
    }
    // Two bytes per sample, whatever the clip's own format: 100 stereo frames take 400 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, type 1 for PCM, then channels, rate, bytes per second
    // (176400 for 44100 Hz stereo), bytes per frame and bits per sample.
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(frequency));
    PutU32(out, static_cast<uint32_t>(frequency * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (int64_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const float value = std::clamp(Sample(frame, channel), -1.0f, 1.0f);
            // Scaling by 32767 keeps +1.0 within int16_t, whose largest value that is.
            PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0f))));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace gk
