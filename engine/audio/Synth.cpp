/*
 * Makes and shapes sound as plain vectors of floats: generators return a new Signal, while
 * filters, effects and mixers work on the one passed in. Tone and Sweep only lay out a frequency
 * per sample and leave the waveform to Oscillate, which carries the phase along. Filter and delay
 * memory lives for a single call, so a signal has to be processed whole, not block by block. The
 * only state that outlasts a call is in the Random passed in, so the order of noise calls decides
 * what each one draws. ToClip comes last and turns finished samples into an AudioClip.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace gk::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The band-limiting step (poly BLEP) that takes the worst aliasing off a saw's or square's jump.
double PolyBlep(double t, double dt) {
    // A phase that does not move has no jump to smooth, and dt divides below.
    if (dt <= 0.0) return 0.0;
    // Just after the jump the correction rises from -1 to 0. A saw at phase 0 gives 2 * 0 - 1 -
    // (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the jump it rises from 0 to 1, so the saw comes down to 0 from its other side
    // and the two halves meet.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects phase in [0, 1) and dt as the cycles advanced per sample, which sets how wide the
// smoothed zone around a jump is.
float WaveAt(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
        case Wave::Square: {
            double value = phase < 0.5 ? 1.0 : -1.0;
            // A square jumps up at phase 0 and down at 0.5, so the same correction is added at the
            // first and, with the phase moved by half a cycle, subtracted at the second.
            value += PolyBlep(phase, dt);
            value -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return static_cast<float>(value);
        }
        case Wave::Triangle:
            // Starts at its peak: 4 * 0.5 - 1 = 1 at phase 0, and -1 at phase 0.5. It has corners
            // but no jumps, so PolyBlep is not applied.
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    }
    return 0.0f;
}

// Noise in [-1, 1] from the content's own generator.
float Uniform(Random& random) {
    return random.Range(-1.0f, 1.0f);
}

// A two-pole filter with its last two inputs and outputs. The coefficients are already divided by
// a0, and the one for x1 is zero in this shape, so it is left out. Set leaves the history alone,
// which lets the centre move in the middle of a signal.
struct BandPassState {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    void Set(double centre, double q, int rate) {
        // At half the rate sin(w0) would be zero and the band would vanish, so the centre stops
        // just short of it: at 44100, 30000 Hz becomes 21609.
        centre = std::clamp(centre, 1.0, rate * 0.49);
        const double w0 = kTwoPi * centre / rate;
        const double alpha = std::sin(w0) / (2.0 * std::max(0.05, q));
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w0) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    float Step(float x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves first; the other way round both slots would hold the newest
        // sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

}  // namespace

int SampleCount(float seconds, int rate) {
    // Rounds instead of truncating, because a float such as 0.7f lies just under 0.7: at 44100 it
    // still gives 30870 samples, not 30869. Negative lengths give 0.
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * rate)));
}

Signal Oscillate(Wave wave, const Signal& frequencyHz, int rate) {
    Signal out(frequencyHz.size());
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Cycles per sample, for instance 440 / 44100 = 0.00998. A negative frequency sounds like
        // its positive twin.
        const double dt = std::abs(static_cast<double>(frequencyHz[i])) / rate;
        out[i] = WaveAt(wave, phase, dt);
        // Adding up steps, rather than computing frequency times time, keeps the wave unbroken
        // when the frequency changes. The wrap keeps the phase in the range WaveAt needs.
        phase = std::fmod(phase + dt, 1.0);
    }
    return out;
}

Signal Tone(Wave wave, float frequency, float seconds, int rate) {
    return Oscillate(wave, Signal(SampleCount(seconds, rate), frequency), rate);
}

Signal Sweep(Wave wave, float fromHz, float toHz, float seconds, int rate) {
    const int count = SampleCount(seconds, rate);
    Signal frequency(count);
    // The glide multiplies by a ratio, so both ends must be above zero; 0 Hz becomes 0.001 Hz.
    const double from = std::max(1e-3f, fromHz), to = std::max(1e-3f, toHz);
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 lands the last sample on toHz. Halfway from 100 to 400 Hz the
        // result is 200, not 250.
        const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        frequency[i] = static_cast<float>(from * std::pow(to / from, t));
    }
    return Oscillate(wave, frequency, rate);
}

Signal WhiteNoise(Random& random, float seconds, int rate) {
    Signal out(SampleCount(seconds, rate));
    for (float& sample : out) sample = Uniform(random);
    return out;
}

Signal PinkNoise(Random& random, float seconds, int rate) {
    // Three leaky integrators at spread-out corners sum to a -3 dB per octave slope.
    Signal out(SampleCount(seconds, rate));
    double b0 = 0, b1 = 0, b2 = 0;
    for (float& sample : out) {
        const double white = Uniform(random);
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        sample = static_cast<float>(b0 + b1 + b2 + white * 0.1848);
    }
    // The sum of the integrators is not bounded by 1, so the peak is set once the whole signal is
    // known.
    Normalize(out);
    return out;
}

Signal BrownNoise(Random& random, float seconds, int rate) {
    Signal out(SampleCount(seconds, rate));
    double level = 0.0;
    for (float& sample : out) {
        // The division leaks a little of the level each step, so it cannot drift off: from inputs
        // in [-1, 1] it stays within [-1, 1], since (1 + 0.02) / 1.02 = 1.
        level = (level + 0.02 * Uniform(random)) / 1.02;
        sample = static_cast<float>(level);
    }
    Normalize(out);
    return out;
}

Signal RandomCurve(Random& random, float seconds, float changesPerSecond, float min, float max,
                   int rate) {
    const int count = SampleCount(seconds, rate);
    Signal out(count);
    // Samples from one random point to the next: 4 changes a second at 44100 give 11025.
    const double step = rate / std::max(1e-3f, changesPerSecond);
    double from = random.Range(min, max), to = random.Range(min, max), at = 0.0;
    for (int i = 0; i < count; ++i, at += 1.0) {
        if (at >= step) {
            // Subtracting keeps the fraction, so the spacing is right on average: with a step of
            // 2.5, new points begin at samples 3, 5 and 8.
            at -= step;
            from = to;
            to = random.Range(min, max);
        }
        const double t = at / step;
        // The slope is zero at both ends, so the curve passes each point without a corner.
        const double smooth = t * t * (3.0 - 2.0 * t);
        out[i] = static_cast<float>(from + (to - from) * smooth);
    }
    return out;
}

void LowPass(Signal& signal, float cutoffHz, int rate) {
    // The share of the remaining distance covered per sample, between 0 and 1, so the output
    // cannot overshoot: 1000 Hz at 44100 gives about 0.133. A cutoff of 0 gives silence.
    const double a = 1.0 - std::exp(-kTwoPi * std::max(0.0f, cutoffHz) / rate);
    double y = 0.0;
    for (float& sample : signal) {
        y += a * (sample - y);
        sample = static_cast<float>(y);
    }
}

void HighPass(Signal& signal, float cutoffHz, int rate) {
    const double a = 1.0 - std::exp(-kTwoPi * std::max(0.0f, cutoffHz) / rate);
    double low = 0.0;
    for (float& sample : signal) {
        // Tracks the low part as LowPass does and subtracts it; with a cutoff of 0 nothing is
        // removed.
        low += a * (sample - low);
        sample = static_cast<float>(sample - low);
    }
}

void BandPass(Signal& signal, float centreHz, float q, int rate) {
    BandPassState state;
    state.Set(centreHz, q, rate);
    for (float& sample : signal) sample = state.Step(sample);
}

void BandPass(Signal& signal, const Signal& centreHz, float q, int rate) {
    BandPassState state;
    constexpr size_t kRetune = 32;  // the centre is retuned every few samples: cheap and smooth
    for (size_t i = 0; i < signal.size(); ++i) {
        // Where the centre curve is shorter than the signal, its last tuning stays in force; with
        // an empty curve the coefficients stay zero and the output is silent.
        if (i % kRetune == 0 && i < centreHz.size()) state.Set(centreHz[i], q, rate);
        signal[i] = state.Step(signal[i]);
    }
}

Signal AdsrEnvelope(const Adsr& adsr, float seconds, int rate) {
    const int count = SampleCount(seconds, rate);
    Signal out(count);
    const double attack = std::max(0.0f, adsr.attack), decay = std::max(0.0f, adsr.decay);
    const double sustain = std::clamp(adsr.sustain, 0.0f, 1.0f);
    const double total = static_cast<double>(count) / rate;
    const double releaseStart = std::max(0.0, total - std::max(0.0f, adsr.release));
    // The level at time t as if there were no release. A zero attack or decay never reaches its
    // own division, as its range is then empty.
    auto before = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        return sustain;
    };
    // The release falls from whatever level was reached, not from sustain, so a short note has no
    // jump: 0.1 s with attack 0.2 and release 0.05 lets go at 0.25.
    const double releaseLevel = before(releaseStart);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (t < releaseStart) {
            out[i] = static_cast<float>(before(t));
        } else {
            const double span = total - releaseStart;
            // Counted back from the last sample, so that one comes out at exactly 0.
            const double left = count > 1 ? (static_cast<double>(count - 1 - i) / rate) : 0.0;
            out[i] = static_cast<float>(
                span > 0.0 ? releaseLevel * std::clamp(left / span, 0.0, 1.0) : 0.0);
        }
    }
    return out;
}

Signal ExponentialEnvelope(float timeConstant, float seconds, int rate) {
    Signal out(SampleCount(seconds, rate));
    const double tc = std::max(1e-6f, timeConstant);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(std::exp(-(double(i) / rate) / tc));
    return out;
}

void Apply(Signal& signal, const Signal& envelope) {
    signal.resize(std::min(signal.size(), envelope.size()));
    for (size_t i = 0; i < signal.size(); ++i) signal[i] *= envelope[i];
}

void Echo(Signal& signal, float delaySeconds, float feedback, float mix, int rate) {
    // At least one sample, since a delay of 0 would make each echo read itself.
    const size_t delay = static_cast<size_t>(std::max(1, SampleCount(delaySeconds, rate)));
    const double fb = std::clamp(feedback, 0.0f, 0.95f), wet = std::clamp(mix, 0.0f, 1.0f);
    // Echoes are gathered apart and mixed in afterwards, because the first loop needs the dry
    // signal. A click of 1 with feedback 0.5 returns as 1, 0.5, 0.25. The length does not grow, so
    // later repeats are cut.
    Signal echoes(signal.size(), 0.0f);
    for (size_t i = delay; i < signal.size(); ++i)
        echoes[i] = signal[i - delay] + static_cast<float>(fb) * echoes[i - delay];
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>((1.0 - wet) * signal[i] + wet * echoes[i]);
}

void Reverb(Signal& signal, float size, float damping, float mix, int rate) {
    const double roomSize = std::clamp(size, 0.0f, 1.0f), damp = std::clamp(damping, 0.0f, 1.0f);
    const double wet = std::clamp(mix, 0.0f, 1.0f);
    // Runs from 0.7 to 0.98; it must stay below 1 or the combs would never die away.
    const double feedback = 0.7 + 0.28 * roomSize;
    const double scale = rate / 44100.0;
    // Delays in samples at 44100, scaled to the rate (1116 becomes 558 at 22050). They differ so
    // that the combs' repeats do not pile up together.
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    const int allpassLengths[] = {556, 441, 341};
    const size_t dryLength = signal.size();
    signal.resize(dryLength + SampleCount(static_cast<float>(0.3 + 2.5 * roomSize), rate), 0.0f);

    Signal tail(signal.size(), 0.0f);
    for (int length : combLengths) {
        std::vector<float> buffer(std::max<size_t>(1, static_cast<size_t>(length * scale)), 0.0f);
        double store = 0.0;
        size_t at = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            const float out = buffer[at];
            // A low-pass inside the loop, so each trip round loses more of the highs. With damp at
            // 1 store stays 0 and the comb repeats only once.
            store = out * (1.0 - damp) + store * damp;
            buffer[at] = static_cast<float>(signal[i] * 0.05 + store * feedback);
            tail[i] += out;
            at = (at + 1) % buffer.size();
        }
    }
    // These run in series over the combs' sum and thicken its echoes: a lone 1 leaves as -1 at
    // once, then 1 after one buffer length and 0.5 after two.
    for (int length : allpassLengths) {
        std::vector<float> buffer(std::max<size_t>(1, static_cast<size_t>(length * scale)), 0.0f);
        size_t at = 0;
        for (float& sample : tail) {
            const float delayed = buffer[at];
            const float in = sample;
            sample = delayed - in;
            buffer[at] = in + delayed * 0.5f;
            at = (at + 1) % buffer.size();
        }
    }
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] = static_cast<float>((1.0 - wet) * signal[i] + wet * tail[i]);
    }
}

void MixInto(Signal& target, const Signal& source, float gain, int offset) {
    offset = std::max(0, offset);
    // An offset past the target's end leaves silence in the gap.
    if (target.size() < source.size() + offset) target.resize(source.size() + offset, 0.0f);
    for (size_t i = 0; i < source.size(); ++i) target[i + offset] += source[i] * gain;
}

void Scale(Signal& signal, float gain) {
    for (float& sample : signal) sample *= gain;
}

float Peak(const Signal& signal) {
    float peak = 0.0f;
    for (float sample : signal) peak = std::max(peak, std::abs(sample));
    return peak;
}

void Normalize(Signal& signal, float peak) {
    const float current = Peak(signal);
    if (current > 0.0f) Scale(signal, peak / current);
}

void Saturate(Signal& signal, float drive) {
    const float d = std::max(1e-3f, drive);
    // Dividing by d undoes the gain for quiet samples and caps loud ones at 1 / d, so a drive of 4
    // leaves a peak under 0.25.
    for (float& sample : signal) sample = std::tanh(sample * d) / d;
}

void MakeLoop(Signal& signal, float crossfadeSeconds, int rate) {
    const size_t fade =
        std::min(signal.size() / 2, static_cast<size_t>(SampleCount(crossfadeSeconds, rate)));
    if (fade == 0) return;
    // With 1000 samples and a fade of 100, samples 900 to 999 are blended over 0 to 99 and 900
    // remain. The new start is then nearly the old sample 900, which follows on from the new last
    // one, 899.
    const size_t keep = signal.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const double t = (i + 0.5) / fade * (kTwoPi / 4.0);  // equal power
        signal[i] = static_cast<float>(signal[i] * std::sin(t) + signal[keep + i] * std::cos(t));
    }
    signal.resize(keep);
}

void WrapTail(Signal& signal, size_t loopSamples) {
    if (loopSamples == 0 || signal.size() <= loopSamples) return;
    // The modulo folds a tail longer than the loop round more than once: with a loop of 100,
    // sample 250 lands on 50.
    for (size_t i = loopSamples; i < signal.size(); ++i) signal[i % loopSamples] += signal[i];
    signal.resize(loopSamples);
}

void FadeEdges(Signal& signal, float seconds, int rate) {
    // Capped at half the length so that the two fades never overlap.
    const size_t fade =
        std::min(signal.size() / 2, static_cast<size_t>(SampleCount(seconds, rate)));
    for (size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / fade;
        signal[i] *= gain;
        signal[signal.size() - 1 - i] *= gain;
    }
}

std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& mono, int rate) {
    return AudioClip::FromFloat(std::move(name), mono, 1, rate);
}

std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& left, const Signal& right,
                                  int rate) {
    // The longer channel loses its surplus, as each frame needs both sides.
    const size_t frames = std::min(left.size(), right.size());
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return AudioClip::FromFloat(std::move(name), std::move(interleaved), 2, rate);
}

}  // namespace gk::synth
