// The synthesis toolkit: determinism, shapes of envelopes, what filters let through.
#include <cmath>
#include <numeric>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Synth.h"

namespace gk::synth {
namespace {

using ::testing::FloatNear;

// Checks the synthesis toolkit by reducing its signals to numbers and comparing these with values
// worked out from the inputs. Rms gives the level from a chosen sample on, which lets a test skip
// a filter's settling, and returns 0 when no samples remain. UpwardCrossings counts cycles to
// measure pitch, and Peak gives the largest magnitude. Noise comes from generators with fixed
// seeds, so every run sees the same samples. Several tests pass a rate of 1000, which makes a
// sample index a time in milliseconds.
float Rms(const Signal& signal, size_t from = 0) {
    double sum = 0.0;
    for (size_t i = from; i < signal.size(); ++i) sum += double(signal[i]) * signal[i];
    return signal.size() > from ? static_cast<float>(std::sqrt(sum / (signal.size() - from)))
                                : 0.0f;
}

int UpwardCrossings(const Signal& signal, size_t from, size_t to) {
    int count = 0;
    // One crossing per cycle. A sample of exactly 0 counts as already up, so a tone that starts at
    // 0 does not count its first cycle. The end index must not exceed the signal's size.
    for (size_t i = from + 1; i < to; ++i) count += signal[i - 1] < 0.0f && signal[i] >= 0.0f;
    return count;
}

TEST(SynthTest, SameSeedMakesTheSameNoiseAndAnotherSeedAnother) {
    using Maker = Signal (*)(Random&, float, int);
    // A function pointer carries no default arguments, so the calls below pass the sample rate
    // themselves.
    for (Maker make : {Maker(&WhiteNoise), Maker(&PinkNoise), Maker(&BrownNoise)}) {
        // Making noise advances the generator it is given, so equal results need two generators
        // with the same seed, not one used twice.
        Random a(42), b(42), c(43);
        const Signal first = make(a, 0.2f, kSampleRate);
        EXPECT_EQ(first, make(b, 0.2f, kSampleRate));
        EXPECT_NE(first, make(c, 0.2f, kSampleRate));
        EXPECT_THAT(Peak(first), FloatNear(1.0f, 0.02f));
    }
    Random a(5), b(5);
    EXPECT_EQ(RandomCurve(a, 1.0f, 4.0f, 2.0f, 3.0f), RandomCurve(b, 1.0f, 4.0f, 2.0f, 3.0f));
}

TEST(SynthTest, RandomCurveStaysInItsRangeAndGlidesSmoothly) {
    Random random(9);
    const Signal curve = RandomCurve(random, 2.0f, 5.0f, 200.0f, 800.0f);
    float biggestStep = 0.0f;
    for (size_t i = 0; i < curve.size(); ++i) {
        ASSERT_GE(curve[i], 200.0f);
        ASSERT_LE(curve[i], 800.0f);
        if (i > 0) biggestStep = std::max(biggestStep, std::abs(curve[i] - curve[i - 1]));
    }
    // A straight glide would move 600 / 8820 = 0.07 per sample. The bound leaves room for the
    // steeper middle of an eased one, yet a jump between two random levels would almost surely
    // break it.
    EXPECT_LT(biggestStep, 1.0f);  // 600 at most over 8820 samples, eased
}

TEST(SynthTest, OscillatorsPlayTheirFrequencyAtFullScale) {
    for (Wave wave : {Wave::Sine, Wave::Saw, Wave::Square, Wave::Triangle}) {
        const Signal tone = Tone(wave, 441.0f, 1.0f);
        ASSERT_EQ(tone.size(), size_t(kSampleRate));
        // One second holds 441 cycles; the tolerance covers a cycle cut off at either end.
        EXPECT_NEAR(UpwardCrossings(tone, 0, tone.size()), 441, 2) << int(wave);
        EXPECT_GT(Peak(tone), 0.95f) << int(wave);
        EXPECT_LT(Peak(tone), 1.3f) << int(wave);
    }
}

TEST(SynthTest, SweepGlidesFromOneFrequencyToTheOther) {
    const Signal sweep = Sweep(Wave::Sine, 200.0f, 800.0f, 1.0f);
    const size_t tenth = sweep.size() / 10;
    // A tenth of a second at about 215 Hz on average holds some 21 cycles. At the other end, about
    // 750 Hz gives some 75, within 3 of 77.
    EXPECT_NEAR(UpwardCrossings(sweep, 0, tenth), 21, 3);  // about 200-230 Hz
    EXPECT_NEAR(UpwardCrossings(sweep, sweep.size() - tenth, sweep.size()), 77,
                3);  // about 700-800 Hz
}

TEST(SynthTest, AdsrRisesFallsToSustainHoldsAndReleasesToZero) {
    // At 1000 samples a second the attack ends at sample 100 and the decay at 300. The release
    // takes the last 300 samples, so the level holds at 0.5 until 700. Halfway points follow: 0.75
    // at 200 and 0.25 at 850.
    const Adsr adsr{0.1f, 0.2f, 0.5f, 0.3f};
    const Signal envelope = AdsrEnvelope(adsr, 1.0f, 1000);
    ASSERT_EQ(envelope.size(), 1000u);
    struct Point {
        int sample;
        float level;
    };
    for (const Point& p :
         {Point{0, 0.0f}, Point{50, 0.5f}, Point{100, 1.0f}, Point{200, 0.75f}, Point{300, 0.5f},
          Point{500, 0.5f}, Point{700, 0.5f}, Point{850, 0.25f}, Point{999, 0.0f}}) {
        EXPECT_THAT(envelope[p.sample], FloatNear(p.level, 0.01f)) << "sample " << p.sample;
    }
    // The points above would miss a flat or dipping stretch between them, so attack and release
    // are also checked sample by sample.
    for (int i = 1; i < 100; ++i) ASSERT_GT(envelope[i], envelope[i - 1]);
    for (int i = 701; i < 1000; ++i) ASSERT_LT(envelope[i], envelope[i - 1]);
}

TEST(SynthTest, ExponentialEnvelopeFallsToOneOverEAfterItsTimeConstant) {
    const Signal envelope = ExponentialEnvelope(0.05f, 0.2f, 1000);
    EXPECT_FLOAT_EQ(envelope[0], 1.0f);
    // The time constant of 0.05 s is 50 samples here, so the level is about 0.368 at sample 50 and
    // 0.135 at 100.
    EXPECT_THAT(envelope[50], FloatNear(std::exp(-1.0f), 1e-4f));
    EXPECT_THAT(envelope[100], FloatNear(std::exp(-2.0f), 1e-4f));
}

TEST(SynthTest, FiltersPassTheirBandAndAttenuateTheRest) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture: each one carries
        // its cutoff or centre in its body.
        void (*filter)(Signal&);
        float frequency;
        float minGain, maxGain;
    };
    const Case cases[] = {
        {"low-pass keeps lows", [](Signal& s) { LowPass(s, 1000.0f); }, 100.0f, 0.95f, 1.01f},
        {"low-pass cuts highs", [](Signal& s) { LowPass(s, 1000.0f); }, 10000.0f, 0.0f, 0.2f},
        {"high-pass cuts lows", [](Signal& s) { HighPass(s, 1000.0f); }, 100.0f, 0.0f, 0.15f},
        {"high-pass keeps highs", [](Signal& s) { HighPass(s, 1000.0f); }, 10000.0f, 0.9f, 1.01f},
        {"band-pass keeps its centre", [](Signal& s) { BandPass(s, 1000.0f, 4.0f); }, 1000.0f,
         0.97f, 1.01f},
        {"band-pass cuts below", [](Signal& s) { BandPass(s, 1000.0f, 4.0f); }, 250.0f, 0.0f, 0.1f},
        {"band-pass cuts above", [](Signal& s) { BandPass(s, 1000.0f, 4.0f); }, 4000.0f, 0.0f,
         0.1f},
    };
    for (const Case& c : cases) {
        Signal tone = Tone(Wave::Sine, c.frequency, 0.5f);
        // Measured first because the filter overwrites the tone in place.
        const float before = Rms(tone);
        c.filter(tone);
        const float gain = Rms(tone, tone.size() / 2) / before;  // past the filter's settling
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(SynthTest, LowPassedNoiseLosesItsHighFrequencies) {
    Random random(1);
    Signal noise = WhiteNoise(random, 0.5f);
    Signal highs = noise;
    // The reference passes through the same high-pass as the filtered noise, so the ratio shows
    // what the low-pass alone removed above 5000 Hz.
    HighPass(highs, 5000.0f);
    Signal filtered = noise;
    LowPass(filtered, 500.0f);
    HighPass(filtered, 5000.0f);
    EXPECT_LT(Rms(filtered), 0.15f * Rms(highs));
}

TEST(SynthTest, NormalizeSetsThePeakAndLeavesSilenceSilent) {
    Signal signal = {0.1f, -0.4f, 0.2f};
    // The peak is the magnitude 0.4 of the negative sample, so everything is scaled by 0.8 / 0.4 =
    // 2 and signs are kept.
    Normalize(signal, 0.8f);
    EXPECT_FLOAT_EQ(Peak(signal), 0.8f);
    EXPECT_FLOAT_EQ(signal[1], -0.8f);
    EXPECT_FLOAT_EQ(signal[0], 0.2f);
    Signal silence(10, 0.0f);
    // A peak of 0 offers no factor to scale by, so the signal must stay as it is.
    Normalize(silence);
    EXPECT_EQ(Peak(silence), 0.0f);
}

TEST(SynthTest, EchoRepeatsAtItsDelayFadingByTheFeedback) {
    Signal impulse(1000, 0.0f);
    impulse[0] = 1.0f;
    // A delay of 0.1 s is 100 samples. The click itself is mixed down to 0.5, its first repeat
    // also arrives at 0.5, and each later repeat is half the one before.
    Echo(impulse, 0.1f, 0.5f, 0.5f, 1000);
    EXPECT_FLOAT_EQ(impulse[0], 0.5f);
    EXPECT_FLOAT_EQ(impulse[100], 0.5f);
    EXPECT_FLOAT_EQ(impulse[200], 0.25f);
    EXPECT_FLOAT_EQ(impulse[300], 0.125f);
    EXPECT_EQ(impulse[150], 0.0f);
}

TEST(SynthTest, ReverbLeavesADecayingTail) {
    Signal impulse(4410, 0.0f);
    impulse[0] = 1.0f;
    Reverb(impulse, 0.5f, 0.5f, 0.5f);
    ASSERT_GT(impulse.size(), 4410u);
    const size_t quarter = impulse.size() / 4;
    // Starting at 2000 leaves out the click itself. The range is valid only if a quarter of the
    // output reaches sample 2000, so the output needs at least 8000 samples; keep that in mind
    // when shortening the reverb.
    const float early = Rms(Signal(impulse.begin() + 2000, impulse.begin() + quarter));
    const float late = Rms(Signal(impulse.end() - quarter, impulse.end()));
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(late, 0.3f * early);
}

TEST(SynthTest, MakeLoopJoinsTheEndOntoTheStartWithoutAJump) {
    Signal tone = Tone(Wave::Sine, 437.3f, 1.0f);               // not a whole number of periods
    const float step = 2.0f * 3.14159f * 437.3f / kSampleRate;  // biggest step of the sine
    // The tone ends about 0.3 of a period into a cycle, near 0.95, while it starts near 0. This
    // proves there is a jump to remove.
    EXPECT_GT(std::abs(tone.back() - tone.front()), 5.0f * step) << "the raw tone does jump";
    MakeLoop(tone, 0.1f);
    // The 0.1 s overlap is taken out of the length: 44100 - 4410 = 39690 samples.
    EXPECT_EQ(tone.size(), size_t(kSampleRate - kSampleRate / 10));
    // Playing on from the last sample to the first may move as far as one ordinary step of the
    // sine, with half a step to spare.
    EXPECT_LT(std::abs(tone.back() - tone.front()), 1.5f * step);
}

TEST(SynthTest, WrapTailRingsOverTheJoinOfALoop) {
    // A click at the end of a one-second loop whose reverb rings for longer than the loop: the
    // part past the end comes back at the start, twice over, and nothing is lost.
    const int rate = 1000;
    Signal loop(rate, 0.0f);
    loop[rate - 1] = 1.0f;
    Signal tail = loop;
    tail.resize(3 * rate, 0.0f);
    // The tail fills two more loop lengths with 0.5, so every output sample receives two wrapped
    // values. The total is 1 + 2000 * 0.5 = 1001 before and after.
    for (size_t i = rate; i < tail.size(); ++i) tail[i] = 0.5f;
    const double total = std::accumulate(tail.begin(), tail.end(), 0.0);
    WrapTail(tail, rate);
    ASSERT_EQ(tail.size(), size_t(rate));
    EXPECT_FLOAT_EQ(tail[0], 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(tail[rate - 1], 1.0f + 0.5f + 0.5f);  // the click, under both wraps
    EXPECT_NEAR(std::accumulate(tail.begin(), tail.end(), 0.0), total, 1e-3);
    Signal shorter = {1.0f, 2.0f};
    // Two samples in a loop of four: the signal is not padded to the loop's length either.
    WrapTail(shorter, 4);
    EXPECT_EQ(shorter, (Signal{1.0f, 2.0f})) << "a signal within its loop is left alone";
}

TEST(SynthTest, MixIntoAddsAtAnOffsetAndGrowsTheTarget) {
    Signal target = {1.0f, 1.0f};
    // Offset 1 overlaps one sample, 1 + 0.5 * 1 = 1.5. The next lies past the end, so the target
    // grows and takes 0.5 * 2 = 1.
    MixInto(target, {1.0f, 2.0f}, 0.5f, 1);
    EXPECT_EQ(target, (Signal{1.0f, 1.5f, 1.0f}));
}

TEST(SynthTest, ClipsCarryTheSignalAndItsLength) {
    // Different waves on the two sides, so swapped channels would show: at sample 10 the sine is
    // still near 0.14 while the square is near full scale.
    const Signal left = Tone(Wave::Sine, 100.0f, 0.5f), right = Tone(Wave::Square, 100.0f, 0.5f);
    auto mono = ToClip("mono", left);
    auto stereo = ToClip("stereo", left, right);
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(stereo->Channels(), 2);
    // Length counts frames, so a second channel does not double it.
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
    EXPECT_FLOAT_EQ(stereo->Sample(10, 1), right[10]);
    EXPECT_FLOAT_EQ(mono->Sample(10), left[10]);
}

}  // namespace
}  // namespace gk::synth
