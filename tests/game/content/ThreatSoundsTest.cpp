// The monsters' sounds: the same from the same seed, each of its length, loudness and colour
// (length, RMS and spectral centroid in stated ranges), one-shots that start and end silent and
// a breathing loop without a seam. With GLOAMKEEP_KEEP_SOUNDS=DIR each clip is also written
// there as a WAV file, to be listened to.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "game/content/Sounds.h"
#include "game/content/ThreatSounds.h"

namespace gk::content {
namespace {

using synth::Signal;

Signal Samples(const AudioClip& clip) {
    Signal out(static_cast<size_t>(clip.Samples()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Sample(static_cast<int64_t>(i));
    return out;
}

float Rms(const Signal& signal) {
    double sum = 0.0;
    for (float s : signal) sum += double(s) * s;
    return signal.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / signal.size()));
}

// In place, radix 2; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// The power-weighted mean frequency over the whole clip, from Hann-windowed frames of 2048.
float SpectralCentroid(const Signal& signal) {
    constexpr size_t kFrame = 2048;
    double weighted = 0.0, total = 0.0;
    std::vector<std::complex<double>> bins(kFrame);
    for (size_t at = 0; at + kFrame <= signal.size(); at += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / kFrame);
            bins[i] = signal[at + i] * hann;
        }
        Fft(bins);
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double power = std::norm(bins[k]);
            weighted += power * static_cast<double>(k) * synth::kSampleRate / kFrame;
            total += power;
        }
    }
    return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

// How big a step between neighbouring samples is unusual in this signal (its 99.9th percentile).
float RareStep(const Signal& signal) {
    std::vector<float> steps(signal.size() - 1);
    for (size_t i = 1; i < signal.size(); ++i) steps[i - 1] = std::abs(signal[i] - signal[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    return steps[steps.size() * 999 / 1000];
}

void WriteWav(const std::string& path, const Signal& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(synth::kSampleRate);
    u32(synth::kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
}

struct Range {
    float min, max;
};

struct ClipCase {
    const char* name;
    std::shared_ptr<AudioClip> (*make)(uint64_t seed);
    bool loops;
    Range seconds, rms, centroidHz;
};

// What each should be: its length, how loud it stays on the whole (RMS of a clip normalised to
// its peak) and where its weight lies (a moan low, claws and whispers high).
const ClipCase kClips[] = {
    {"moan", [](uint64_t s) { return MonsterMoan(s); }, false, {6, 9}, {0.05f, 0.4f}, {300, 900}},
    {"claw scrape",
     [](uint64_t s) { return ClawScrape(s); },
     false,
     {4, 6},
     {0.03f, 0.3f},
     {1800, 3800}},
    {"whispers",
     [](uint64_t s) { return Whispers(s); },
     false,
     {3.5f, 5},
     {0.03f, 0.3f},
     {500, 2500}},
    {"skitter",
     [](uint64_t s) { return Skitter(s); },
     false,
     {2.5f, 4},
     {0.01f, 0.25f},
     {2500, 5500}},
    {"breathing",
     [](uint64_t s) { return Breathing(s); },
     true,
     {6, 9},
     {0.05f, 0.35f},
     {500, 1500}},
    {"growl", [](uint64_t s) { return Growl(s); }, false, {2, 3.5f}, {0.1f, 0.5f}, {120, 500}},
    {"rock burst",
     [](uint64_t s) { return RockBurst(s); },
     false,
     {2.5f, 4.5f},
     {0.05f, 0.4f},
     {60, 400}},
    {"kill stinger",
     [](uint64_t s) { return KillStinger(s); },
     false,
     {3, 5},
     {0.1f, 0.5f},
     {400, 2500}},
    {"flash stinger",
     [](uint64_t s) { return FlashStinger(s); },
     false,
     {2, 4},
     {0.1f, 0.5f},
     {250, 2000}},
    {"ambient stinger",
     [](uint64_t s) { return AmbientStinger(s); },
     false,
     {3, 5},
     {0.05f, 0.4f},
     {50, 300}},
};

TEST(ThreatSoundsTest, EachHasItsLengthLoudnessAndColourAndIsTheSameFromItsSeed) {
    const char* keep = std::getenv("GLOAMKEEP_KEEP_SOUNDS");
    for (const ClipCase& clip : kClips) {
        SCOPED_TRACE(clip.name);
        const Signal first = Samples(*clip.make(21));
        EXPECT_EQ(first, Samples(*clip.make(21)));
        EXPECT_NE(first, Samples(*clip.make(22)));
        const float seconds = static_cast<float>(first.size()) / synth::kSampleRate;
        const float rms = Rms(first);
        const float centroid = SpectralCentroid(first);
        std::printf("%-16s %5.2f s  rms %.3f  centroid %6.0f Hz  peak %.2f\n", clip.name, seconds,
                    rms, centroid, synth::Peak(first));
        EXPECT_GE(seconds, clip.seconds.min);
        EXPECT_LE(seconds, clip.seconds.max);
        EXPECT_GE(rms, clip.rms.min);
        EXPECT_LE(rms, clip.rms.max);
        EXPECT_GE(centroid, clip.centroidHz.min);
        EXPECT_LE(centroid, clip.centroidHz.max);
        EXPECT_LE(synth::Peak(first), 0.99f) << "no clipping";
        if (clip.loops) {
            EXPECT_LE(std::abs(first.back() - first.front()), RareStep(first));
        } else {
            EXPECT_LT(std::abs(first.back()), 0.02f) << "ends silent";
        }
        if (keep) WriteWav(std::string(keep) + "/" + clip.name + ".wav", first);
    }
}

}  // namespace
}  // namespace gk::content
