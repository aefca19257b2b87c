#pragma once
// Sound synthesis for content made by code: oscillators, noise, filters, envelopes, echo and
// reverb, mixing. Signals are mono buffers of float samples at a sample rate (kSampleRate unless
// given). Everything random draws from the Random passed in, so a seed gives the same sound on
// every run; content makes generators of its own for it, never the game's shared one.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace gk::synth {

constexpr int kSampleRate = 44100;

using Signal = std::vector<float>;

enum class Wave { Sine, Saw, Square, Triangle };

[[nodiscard]] int SampleCount(float seconds, int rate = kSampleRate);

// --- Oscillators -------------------------------------------------------------------------
// A tone of steady frequency, peak 1.
[[nodiscard]] Signal Tone(Wave wave, float frequency, float seconds, int rate = kSampleRate);
// A tone gliding from one frequency to another (exponentially: equal musical steps per second).
[[nodiscard]] Signal Sweep(Wave wave, float fromHz, float toHz, float seconds,
                           int rate = kSampleRate);
// A tone following a frequency per sample (the phase stays continuous).
[[nodiscard]] Signal Oscillate(Wave wave, const Signal& frequencyHz, int rate = kSampleRate);

// --- Noise (peak about 1) -------------------------------------------------------------------
[[nodiscard]] Signal WhiteNoise(Random& random, float seconds, int rate = kSampleRate);
// -3 dB per octave: natural, rushing.
[[nodiscard]] Signal PinkNoise(Random& random, float seconds, int rate = kSampleRate);
// -6 dB per octave: rumble.
[[nodiscard]] Signal BrownNoise(Random& random, float seconds, int rate = kSampleRate);
// A value gliding smoothly between random points in [min, max], changesPerSecond new points a
// second (for modulating cutoffs, gains and pitches).
[[nodiscard]] Signal RandomCurve(Random& random, float seconds, float changesPerSecond, float min,
                                 float max, int rate = kSampleRate);

// --- Filters (in place) ----------------------------------------------------------------------
// One-pole low-pass and high-pass: 6 dB per octave beyond the cutoff.
void LowPass(Signal& signal, float cutoffHz, int rate = kSampleRate);
void HighPass(Signal& signal, float cutoffHz, int rate = kSampleRate);
// A resonant band-pass (two-pole, 0 dB at the centre); higher q is narrower.
void BandPass(Signal& signal, float centreHz, float q, int rate = kSampleRate);
// The same with the centre moving per sample.
void BandPass(Signal& signal, const Signal& centreHz, float q, int rate = kSampleRate);

// --- Envelopes ------------------------------------------------------------------------------
struct Adsr {
    float attack = 0.01f;  // seconds from 0 to 1
    float decay = 0.1f;    // seconds from 1 to sustain
    float sustain = 0.7f;  // level held
    float release = 0.2f;  // seconds from sustain to 0, ending at the end of the envelope
};
// Rises, falls to sustain, holds, and releases to 0 at the last sample.
[[nodiscard]] Signal AdsrEnvelope(const Adsr& adsr, float seconds, int rate = kSampleRate);
// e^(-t / timeConstant): 1 at the start, 1/e after timeConstant seconds.
[[nodiscard]] Signal ExponentialEnvelope(float timeConstant, float seconds, int rate = kSampleRate);
// Multiplies sample by sample (the shorter length is kept).
void Apply(Signal& signal, const Signal& envelope);

// --- Space ----------------------------------------------------------------------------------
// A feedback delay: repeats every delay seconds, each feedback times the last; mix is the wet
// share.
void Echo(Signal& signal, float delaySeconds, float feedback, float mix, int rate = kSampleRate);
// A small room (parallel combs into allpasses); size 0..1 is the decay, damping 0..1 darkens
// the tail; mix is the wet share. The signal grows by the tail.
void Reverb(Signal& signal, float size, float damping, float mix, int rate = kSampleRate);

// --- Mixing ---------------------------------------------------------------------------------
// Adds source x gain into target from sample offset on (the target grows as needed).
void MixInto(Signal& target, const Signal& source, float gain = 1.0f, int offset = 0);
void Scale(Signal& signal, float gain);
[[nodiscard]] float Peak(const Signal& signal);
// Scales so the largest magnitude is peak (a silent signal stays silent).
void Normalize(Signal& signal, float peak = 1.0f);
// Soft saturation (tanh) with drive; keeps small signals as they are.
void Saturate(Signal& signal, float drive);
// Makes a seamless loop: the last seconds are cross-faded into the start and cut off.
// Meant for a dry signal: a reverb or echo added later is closed with WrapTail.
void MakeLoop(Signal& signal, float crossfadeSeconds, int rate = kSampleRate);
// Closes a loop of loopSamples whose effects ran on past its end: what rings past the end (a
// reverb's tail, late echoes, a click's ring) is added back onto the start and cut off, as it
// would ring over the join of a loop played on and on.
void WrapTail(Signal& signal, size_t loopSamples);
// Short fades at both ends so a one-shot starts and stops without a click.
void FadeEdges(Signal& signal, float seconds, int rate = kSampleRate);

[[nodiscard]] std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& mono,
                                                int rate = kSampleRate);
[[nodiscard]] std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& left,
                                                const Signal& right, int rate = kSampleRate);

}  // namespace gk::synth
