// The mine's sounds: the same on every run, loops without a seam, and the character each
// one should have.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

using synth::Signal;

// Copies a clip's samples into a plain signal, which the helpers below can measure, filter and cut
// without touching the clip.
Signal Samples(const AudioClip& clip) {
    Signal out(static_cast<size_t>(clip.Samples()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Sample(static_cast<int64_t>(i));
    return out;
}

// Root mean square, the measure of loudness used throughout. The sum is kept in double because a
// long clip adds many tiny squares that a float total would lose. An empty signal gives 0 and not
// a division by zero. For example 1, -1, 0, 0 gives the root of 2 / 4, about 0.71.
float Rms(const Signal& signal) {
    double sum = 0.0;
    for (float s : signal) sum += double(s) * s;
    return signal.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / signal.size()));
}

// The share of the signal's energy left above the cutoff (four one-pole stages: 24 dB per octave).
float ShareAbove(const Signal& signal, float cutoffHz) {
    // The filter works in place, so it is given a copy and the original stays whole for the
    // comparison.
    Signal highs = signal;
    for (int stage = 0; stage < 4; ++stage) synth::HighPass(highs, cutoffHz);
    // Drops the first 2000 samples, where the filter is still settling, and the same stretch is
    // left out of the unfiltered level below. A shorter signal becomes empty, its level is 0 and
    // the share comes out as 0.
    highs.erase(highs.begin(), highs.begin() + std::min<size_t>(highs.size(), 2000));
    const float whole =
        Rms(Signal(signal.begin() + std::min<size_t>(signal.size(), 2000), signal.end()));
    // Energy goes with the square of the level, so the ratio is squared: highs at 0.1 against a
    // whole of 0.5 are a share of 0.04.
    return whole > 0.0f ? (Rms(highs) / whole) * (Rms(highs) / whole) : 0.0f;
}

// How big a step between neighbouring samples is unusual in this signal (its 99.9th percentile).
float RareStep(const Signal& signal) {
    // The signal needs at least two samples, or there is no step to rank. For 48001 samples there
    // are 48000 steps, and the one at index 47952 is returned. nth_element puts just that one in
    // its sorted place, which is cheaper than a full sort.
    std::vector<float> steps(signal.size() - 1);
    for (size_t i = 1; i < signal.size(); ++i) steps[i - 1] = std::abs(signal[i] - signal[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    return steps[steps.size() * 999 / 1000];
}

struct SoundCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. They also
    // give every sound the same one-argument form, for instance by fixing the heartbeat's rate at
    // 66.
    std::shared_ptr<AudioClip> (*make)(uint64_t seed);
    bool loops;
};

const SoundCase kSounds[] = {
    {"torch fire", [](uint64_t seed) { return TorchFireLoop(seed); }, true},
    {"wind draught", [](uint64_t seed) { return WindDraughtLoop(seed); }, true},
    {"pickaxe", [](uint64_t seed) { return PickaxeOnStone(seed); }, false},
    {"heartbeat", [](uint64_t seed) { return Heartbeat(66.0f, seed); }, true},
};

TEST(SoundsTest, EverySoundIsTheSameFromTheSameSeedAndLoudWithoutClipping) {
    for (const SoundCase& sound : kSounds) {
        const Signal first = Samples(*sound.make(11));
        EXPECT_EQ(first, Samples(*sound.make(11))) << sound.name;
        EXPECT_NE(first, Samples(*sound.make(12))) << sound.name;
        EXPECT_GT(synth::Peak(first), 0.75f) << sound.name;
        EXPECT_LT(synth::Peak(first), 0.99f) << sound.name;
        // The peak alone could come from one spike in a nearly silent clip, so the overall level
        // has a floor as well.
        EXPECT_GT(Rms(first), 0.02f) << sound.name;
    }
}

TEST(SoundsTest, LoopsJoinWithoutAClick) {
    for (const SoundCase& sound : kSounds) {
        if (!sound.loops) continue;
        const Signal samples = Samples(*sound.make(11));
        // On repeating, the last sample is followed by the first. That step may be no bigger than
        // the rare steps the sound already makes inside itself.
        EXPECT_LE(std::abs(samples.front() - samples.back()), RareStep(samples)) << sound.name;
    }
}

// A loop plays on and on, so the quarter second across its join (its last eighth of a second
// and then its first) must sound like any other quarter second of it: no gap where a tail was
// cut or faded, no swell where two layers add up.
TEST(SoundsTest, SteadyLoopsKeepTheirLevelAcrossTheJoin) {
    const struct {
        const char* name;
        std::shared_ptr<AudioClip> clip;
        bool swells;  // its level comes and goes by design, so only its own quiet and loud bound it
    } loops[] = {
        {"torch fire", TorchFireLoop(), false},     {"wind draught", WindDraughtLoop(), true},
        {"fan hum", FanHumLoop(), false},           {"engine crank", EngineCrankLoop(), false},
        {"engine whine", EngineWhineLoop(), false},
    };
    const size_t window = synth::SampleCount(0.25f);
    for (const auto& loop : loops) {
        const Signal samples = Samples(*loop.clip);
        // More than four windows guarantees that the loop below measures several windows, and that
        // the quietest and loudest levels are real readings and not their starting values.
        ASSERT_GT(samples.size(), 4 * window) << loop.name;
        Signal join(samples.end() - window / 2, samples.end());
        join.insert(join.end(), samples.begin(), samples.begin() + window / 2);
        float quietest = 1.0f, loudest = 0.0f;
        // The windows overlap by half and keep a full window away from both ends. The samples
        // around the join therefore never help set the bounds that the join is judged by.
        for (size_t at = window; at + 2 * window <= samples.size(); at += window / 2) {
            const float level = Rms(Signal(samples.begin() + at, samples.begin() + at + window));
            quietest = std::min(quietest, level);
            loudest = std::max(loudest, level);
        }
        const float level = Rms(join), whole = Rms(samples);
        if (!loop.swells) {
            EXPECT_GT(level, 0.5f * whole) << loop.name << ": " << level << " against " << whole;
            EXPECT_LT(level, 2.0f * whole) << loop.name << ": " << level << " against " << whole;
        }
        // Leaves some room on both sides of the levels measured elsewhere. With a quietest window
        // of 0.10 and a loudest of 0.20, the join may lie between 0.08 and 0.25.
        EXPECT_GE(level, 0.8f * quietest)
            << loop.name << ": " << level << ", quietest elsewhere " << quietest;
        EXPECT_LE(level, 1.25f * loudest)
            << loop.name << ": " << level << ", loudest elsewhere " << loudest;
    }
}

TEST(SoundsTest, TorchesBurnTheSameFireEachFromItsOwnShareOfTheLoop) {
    const Signal fire = Samples(*TorchFireLoop());
    const auto loops = TorchFireLoops(4);
    ASSERT_EQ(loops.size(), 4u);
    for (size_t i = 0; i < loops.size(); ++i) {
        const Signal turned = Samples(*loops[i]);
        ASSERT_EQ(turned.size(), fire.size());
        // Each torch starts a quarter of the loop after the one before. With 1000 samples torch 3
        // starts at 750, and its last sample is (750 + 999) % 1000 = 749, the one just before its
        // start. The last position checked below thus proves the wrap for every torch but the
        // first.
        const size_t start = fire.size() * i / 4;
        for (size_t at : {size_t{0}, fire.size() / 3, fire.size() - 1}) {
            EXPECT_EQ(turned[at], fire[(start + at) % fire.size()])
                << "torch " << i << " at " << at;
        }
        for (size_t j = 0; j < i; ++j) EXPECT_NE(loops[i]->name, loops[j]->name);
    }
}

TEST(SoundsTest, FireCrackles) {
    const Signal fire = Samples(*TorchFireLoop());
    EXPECT_GT(fire.size() / double(synth::kSampleRate), 4.0)
        << "long enough not to be heard repeating";
    EXPECT_GT(synth::Peak(fire) / Rms(fire), 4.0f) << "sharp crackles stand out of the roar";
    const float bright = ShareAbove(fire, 1500.0f);
    EXPECT_GT(bright, 0.03f) << "the crackles are bright";
    EXPECT_GT(bright, 3.0f * ShareAbove(Samples(*WindDraughtLoop()), 1500.0f))
        << "brighter than the wind";
}

TEST(SoundsTest, WindIsLowRushingAirThatSwells) {
    const Signal wind = Samples(*WindDraughtLoop());
    EXPECT_LT(ShareAbove(wind, 1500.0f), 0.03f) << "a low rush, not a hiss";
    float quietest = 1.0f, loudest = 0.0f;
    const size_t second = synth::kSampleRate;
    // Windows of one second, moved on by half a second, are long enough to average out the rush of
    // the noise and leave the slow gusts.
    for (size_t at = 0; at + second <= wind.size(); at += second / 2) {
        const float level = Rms(Signal(wind.begin() + at, wind.begin() + at + second));
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    EXPECT_GT(loudest, 2.0f * quietest) << "gusts come and go";
}

TEST(SoundsTest, HeartbeatLastsOneBeatAndIsDeep) {
    for (float bpm : {50.0f, 66.0f, 120.0f}) {
        auto beat = Heartbeat(bpm);
        // One clip is exactly one beat, so looping it keeps the rate: 1.2 s at 50 beats a minute,
        // 0.5 s at 120. The tolerance is a millisecond.
        EXPECT_NEAR(beat->Length(), 60.0 / bpm, 1e-3) << bpm;
        EXPECT_LT(ShareAbove(Samples(*beat), 400.0f), 0.05f) << bpm;
    }
}

}  // namespace
}  // namespace gk::content
