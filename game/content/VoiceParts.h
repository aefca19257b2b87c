#pragma once
// What the monsters' voices are made of, shared by their sound makers: curves through points,
// a throat's unsteady pitch, a buzz through a mouth's resonances, rasp, screams and dissonant
// clusters, and the finish every clip gets.

#include <initializer_list>
#include <utility>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

namespace gk::content {

// A curve through (seconds, value) points, eased between them and held past both ends.
[[nodiscard]] synth::Signal Glide(std::initializer_list<std::pair<float, float>> points,
                                  float seconds);
// Each sample of the curve times the factor's.
void Multiply(synth::Signal& curve, const synth::Signal& factor);
// The pitch made unsteady: a slow wobble and a random waver, as a throat holds a note.
[[nodiscard]] synth::Signal Unsteady(Random& random, synth::Signal pitch, float vibratoHz,
                                     float vibratoDepth, float waver);

// The three resonances of a mouth, per sample.
struct Formants {
    synth::Signal f1, f2, f3;
};
// A voice that is not quite one: a buzz at the pitch, with breath noise in it, through the three
// resonances of a mouth. breath 0 is all buzz, 1 all breath.
[[nodiscard]] synth::Signal Voice(Random& random, const synth::Signal& pitch, const Formants& mouth,
                                  float breath);
[[nodiscard]] synth::Signal Constant(float value, float seconds);
// Rough, rasping loudness: a fast random flutter between floor and 1.
[[nodiscard]] synth::Signal Rasp(Random& random, float seconds, float rate, float floor);
// Band-limited with two stages on each side (12 dB per octave): breath and hiss stay in the
// throat's range instead of spreading up to the top of hearing.
void Between(synth::Signal& signal, float lowHz, float highHz);
// The tail cut where it has died away below the threshold (of the peak), the ends faded, and
// the whole brought to the peak.
void Finish(synth::Signal& sound, float peak, float threshold = 0.002f);
// A cluster of notes a semitone apart, trembling: a chord that will not resolve.
[[nodiscard]] synth::Signal Cluster(std::initializer_list<float> notes, float seconds,
                                    float tremoloHz);
// A throat torn open: a high rasping scream through a wide mouth.
[[nodiscard]] synth::Signal Shriek(Random& random,
                                   std::initializer_list<std::pair<float, float>> pitch,
                                   float seconds);

}  // namespace gk::content
