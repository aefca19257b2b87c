// The torch, wind, fan, engine and typewriter sounds: the same from the same seed, loud without
// clipping, seamless where they loop, and the character each one should have.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

using synth::Signal;

Signal Samples(const AudioClip& clip) {
    Signal out(static_cast<size_t>(clip.Samples()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Sample(static_cast<int64_t>(i));
    return out;
}

Signal Part(const Signal& signal, float fromSeconds, float toSeconds) {
    const size_t from =
        std::min(signal.size(), static_cast<size_t>(synth::SampleCount(fromSeconds)));
    const size_t to = std::min(signal.size(), static_cast<size_t>(synth::SampleCount(toSeconds)));
    return Signal(signal.begin() + from, signal.begin() + to);
}

float Rms(const Signal& signal) {
    double sum = 0.0;
    for (float s : signal) sum += double(s) * s;
    return signal.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / signal.size()));
}

// The share of the energy above the cutoff (four one-pole stages: 24 dB per octave).
float ShareAbove(const Signal& signal, float cutoffHz) {
    Signal highs = signal;
    for (int stage = 0; stage < 4; ++stage) synth::HighPass(highs, cutoffHz);
    const float whole = Rms(signal);
    return whole > 0.0f ? std::pow(Rms(highs) / whole, 2.0f) : 0.0f;
}

// The energy within a narrow band around the frequency, relative to the whole.
float ShareAt(const Signal& signal, float hz) {
    Signal band = signal;
    synth::BandPass(band, hz, 12.0f);
    synth::BandPass(band, hz, 12.0f);
    const float whole = Rms(signal);
    return whole > 0.0f ? std::pow(Rms(band) / whole, 2.0f) : 0.0f;
}

// How big a step between neighbouring samples is unusual in this signal (its 99.9th percentile).
float RareStep(const Signal& signal) {
    std::vector<float> steps(signal.size() - 1);
    for (size_t i = 1; i < signal.size(); ++i) steps[i - 1] = std::abs(signal[i] - signal[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    return steps[steps.size() * 999 / 1000];
}

// Onsets: 5 ms windows whose peak passes the threshold after one that did not.
int Onsets(const Signal& signal, float threshold) {
    const size_t window = static_cast<size_t>(synth::SampleCount(0.005f));
    int onsets = 0;
    bool wasAbove = false;
    for (size_t at = 0; at + window <= signal.size(); at += window) {
        float peak = 0.0f;
        for (size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(signal[i]));
        const bool above = peak > threshold;
        if (above && !wasAbove) ++onsets;
        wasAbove = above;
    }
    return onsets;
}

struct SoundCase {
    const char* name;
    std::shared_ptr<AudioClip> (*make)(uint64_t seed);
    bool loops;
    float minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"fire extinguish", [](uint64_t s) { return FireExtinguish(s); }, false, 1.0f, 4.0f},
    {"fire ignite", [](uint64_t s) { return FireIgnite(s); }, false, 1.0f, 4.0f},
    {"gust howl", [](uint64_t s) { return GustHowl(s); }, false, 6.0f,
     12.0f},  // longer than a 3 s gust
    {"fan hum", [](uint64_t s) { return FanHumLoop(s); }, true, 2.0f, 8.0f},
    {"fan start", [](uint64_t s) { return FanClick(true, s); }, false, 0.3f, 1.5f},
    {"fan stop", [](uint64_t s) { return FanClick(false, s); }, false, 0.3f, 1.5f},
    {"overload sparks", [](uint64_t s) { return OverloadSparks(s); }, false, 0.5f, 2.5f},
    {"engine crank", [](uint64_t s) { return EngineCrankLoop(s); }, true, 1.0f, 4.0f},
    {"engine whine", [](uint64_t s) { return EngineWhineLoop(s); }, true, 1.0f, 6.0f},
    {"typing click", [](uint64_t s) { return TypingClick(s); }, false, 0.05f, 0.3f},
};

TEST(MachineSoundsTest, EachIsTheSameFromTheSameSeedDiffersByTheSeedAndIsLoudWithoutClipping) {
    for (const SoundCase& sound : kSounds) {
        const Signal first = Samples(*sound.make(11));
        EXPECT_EQ(first, Samples(*sound.make(11))) << sound.name;
        EXPECT_NE(first, Samples(*sound.make(12))) << sound.name;
        const float seconds = static_cast<float>(first.size()) / synth::kSampleRate;
        EXPECT_GE(seconds, sound.minSeconds) << sound.name;
        EXPECT_LE(seconds, sound.maxSeconds) << sound.name;
        const float peak = synth::Peak(first);
        EXPECT_GT(peak, 0.5f) << sound.name;
        EXPECT_LE(peak, 0.99f) << sound.name;
        // One-shots start and end silent; loops join without a step.
        if (sound.loops) {
            EXPECT_LE(std::abs(first.back() - first.front()), RareStep(first))
                << sound.name << " " << first.back() << " " << first.front();
        } else {
            EXPECT_LT(std::abs(first.front()), 0.02f) << sound.name;
            EXPECT_LT(std::abs(first.back()), 0.02f) << sound.name;
        }
    }
}

TEST(MachineSoundsTest, TheExtinguishIsABrightHissThatDiesAway) {
    const Signal hiss = Samples(*FireExtinguish());
    EXPECT_GT(ShareAbove(Part(hiss, 0.1f, 0.8f), 1000.0f), 0.4f)
        << ShareAbove(Part(hiss, 0.1f, 0.8f), 1000.0f);
    EXPECT_LT(Rms(Part(hiss, 1.5f, 1.8f)), 0.5f * Rms(Part(hiss, 0.1f, 0.4f)));
}

TEST(MachineSoundsTest, TheIgniteSwellsAfterItsStart) {
    const Signal whoosh = Samples(*FireIgnite());
    EXPECT_GT(Rms(Part(whoosh, 0.25f, 0.5f)), 1.5f * Rms(Part(whoosh, 0.0f, 0.06f)));
    EXPECT_LT(Rms(Part(whoosh, 1.5f, 1.6f)), Rms(Part(whoosh, 0.25f, 0.5f)));
}

TEST(MachineSoundsTest, TheGustHowlsAndKeepsBlowingThroughItsMiddle) {
    const Signal gust = Samples(*GustHowl());
    const float early = Rms(Part(gust, 1.0f, 2.0f));
    const float late = Rms(Part(gust, 5.0f, 6.0f));
    EXPECT_GT(late, 0.5f * early);
    EXPECT_LT(ShareAbove(gust, 3000.0f), 0.2f);  // air and howl, not hiss
    float howl = 0.0f;
    for (float hz = 350.0f; hz <= 600.0f; hz += 50.0f)
        howl = std::max(howl, ShareAt(Part(gust, 2.0f, 6.0f), hz));
    EXPECT_GT(howl, 0.02f);
}

TEST(MachineSoundsTest, TheFanHumsLowAndTheWhineSingsHigher) {
    const Signal hum = Samples(*FanHumLoop());
    EXPECT_GT(ShareAt(hum, 50.0f), ShareAt(hum, 440.0f));
    EXPECT_LT(ShareAbove(hum, 2000.0f), 0.15f);
    const Signal whine = Samples(*EngineWhineLoop());
    EXPECT_GT(ShareAt(whine, 440.0f), 0.2f);
}

TEST(MachineSoundsTest, ClicksAreShortAndSharp) {
    for (const auto& click : {TypingClick(), FanClick(true)}) {
        const Signal s = Samples(*click);
        EXPECT_GT(Rms(Part(s, 0.0f, 0.04f)), 3.0f * Rms(Part(s, 0.06f, 0.1f))) << click->name;
    }
    const Signal crank = Samples(*EngineCrankLoop());
    // The pawl's clicks: a dozen a second, each far louder than the grind between them.
    const int clicks = Onsets(crank, 0.35f * synth::Peak(crank));
    EXPECT_GE(clicks, 18) << clicks;
    EXPECT_LE(clicks, 30);
}

TEST(MachineSoundsTest, TheCrankKeepsItsRhythmAcrossTheJoin) {
    // Played on and on, the teeth by the join click as loud as the others: the loudest moment
    // of each tooth's slot.
    const Signal once = Samples(*EngineCrankLoop());
    Signal twice = once;  // played on: a slot may run over the join
    twice.insert(twice.end(), once.begin(), once.end());
    constexpr int kTeeth = 24;
    const float slot = static_cast<float>(once.size()) / synth::kSampleRate / kTeeth;
    std::vector<float> peaks;
    for (int tooth = 1; tooth <= kTeeth;
         ++tooth) {  // slots centred on the teeth, from the second on
        peaks.push_back(synth::Peak(Part(twice, (tooth - 0.5f) * slot, (tooth + 0.5f) * slot)));
    }
    // The crank's two turns stroke alike, so each tooth by the join clicks like its twin a turn
    // away.
    for (int tooth : {kTeeth - 2, kTeeth - 1, 0, 1}) {
        const int twin = (tooth + kTeeth / 2) % kTeeth;
        EXPECT_GT(peaks[tooth], 0.7f * peaks[twin])
            << "tooth " << tooth << ": " << peaks[tooth] << ", its twin " << peaks[twin];
        EXPECT_LT(peaks[tooth], 1.4f * peaks[twin])
            << "tooth " << tooth << ": " << peaks[tooth] << ", its twin " << peaks[twin];
    }
}

TEST(MachineSoundsTest, TheSparksComeInBurstsWithSilenceBetween) {
    const Signal sparks = Samples(*OverloadSparks());
    int loud = 0, quiet = 0;
    const float peak = synth::Peak(sparks);
    for (float at = 0.0f; at + 0.02f < 1.2f; at += 0.02f) {
        const float level = Rms(Part(sparks, at, at + 0.02f));
        if (level > 0.1f * peak) ++loud;
        if (level < 0.03f * peak) ++quiet;
    }
    EXPECT_GE(loud, 5);
    EXPECT_GE(quiet, 5);
    EXPECT_GT(ShareAbove(Part(sparks, 0.0f, 0.15f), 1000.0f), 0.2f)
        << ShareAbove(Part(sparks, 0.0f, 0.15f), 1000.0f);
}

}  // namespace
}  // namespace gk::content
