#include "game/content/VoiceParts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Synth.h"

namespace gk::content {
namespace {

using synth::Signal;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

// A curve through (seconds, value) points, eased between them and held past both ends.
Signal Glide(std::initializer_list<std::pair<float, float>> points, float seconds) {
    Signal curve(synth::SampleCount(seconds));
    const std::vector<std::pair<float, float>> keys(points);
    size_t k = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        while (k + 1 < keys.size() && keys[k + 1].first <= t) ++k;
        if (k + 1 >= keys.size() || t <= keys[k].first) {
            curve[i] = t <= keys.front().first ? keys.front().second : keys[k].second;
            continue;
        }
        const float u = (t - keys[k].first) / (keys[k + 1].first - keys[k].first);
        curve[i] = keys[k].second + (keys[k + 1].second - keys[k].second) * u * u * (3 - 2 * u);
    }
    return curve;
}

// Each sample of the curve times the factor's.
void Multiply(Signal& curve, const Signal& factor) {
    synth::Apply(curve, factor);
}

// The pitch made unsteady: a slow wobble and a random waver, as a throat holds a note.
Signal Unsteady(Random& random, Signal pitch, float vibratoHz, float vibratoDepth, float waver) {
    const Signal drift =
        synth::RandomCurve(random, static_cast<float>(pitch.size()) / synth::kSampleRate, 9.0f,
                           1.0f - waver, 1.0f + waver);
    for (size_t i = 0; i < pitch.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        pitch[i] *= (1.0f + vibratoDepth * std::sin(kTwoPi * vibratoHz * t)) * drift[i];
    }
    return pitch;
}

// A voice that is not quite one: a buzz at the pitch, with breath noise in it, through the three
// resonances of a mouth. breath 0 is all buzz, 1 all breath.
Signal Voice(Random& random, const Signal& pitch, const Formants& mouth, float breath) {
    const float seconds = static_cast<float>(pitch.size()) / synth::kSampleRate;
    Signal source = synth::Oscillate(synth::Wave::Saw, pitch);
    synth::Normalize(source);
    Signal air = synth::WhiteNoise(random, seconds);
    synth::Scale(source, 1.0f - breath);
    synth::MixInto(source, air, breath);
    Signal voice(source.size(), 0.0f);
    const std::pair<const Signal*, std::pair<float, float>> bands[] = {
        {&mouth.f1, {5.0f, 1.0f}}, {&mouth.f2, {7.0f, 0.6f}}, {&mouth.f3, {9.0f, 0.3f}}};
    for (const auto& [centre, shape] : bands) {
        Signal band = source;
        synth::BandPass(band, *centre, shape.first);
        synth::MixInto(voice, band, shape.second);
    }
    synth::Normalize(voice);
    return voice;
}

Signal Constant(float value, float seconds) {
    return Signal(synth::SampleCount(seconds), value);
}

// Rough, rasping loudness: a fast random flutter between floor and 1.
Signal Rasp(Random& random, float seconds, float rate, float floor) {
    Signal flutter = synth::RandomCurve(random, seconds, rate, 0.0f, 1.0f);
    for (float& f : flutter) f = floor + (1.0f - floor) * f * f;
    return flutter;
}

// Band-limited with two stages on each side (12 dB per octave): breath and hiss stay in the
// throat's range instead of spreading up to the top of hearing.
void Between(Signal& signal, float lowHz, float highHz) {
    for (int stage = 0; stage < 2; ++stage) {
        synth::HighPass(signal, lowHz);
        synth::LowPass(signal, highHz);
    }
}

// The tail cut where it has died away below the threshold (of the peak), the ends faded, and
// the whole brought to the peak.
void Finish(Signal& sound, float peak, float threshold) {
    const float level = synth::Peak(sound) * threshold;
    size_t end = sound.size();
    while (end > 0 && std::abs(sound[end - 1]) < level) --end;
    sound.resize(std::min(sound.size(), end + static_cast<size_t>(synth::SampleCount(0.05f))));
    synth::FadeEdges(sound, 0.004f);
    synth::Normalize(sound, peak);
}

// A cluster of notes a semitone apart, trembling: a chord that will not resolve.
Signal Cluster(std::initializer_list<float> notes, float seconds, float tremoloHz) {
    Signal cluster(synth::SampleCount(seconds), 0.0f);
    for (float note : notes) synth::MixInto(cluster, synth::Tone(synth::Wave::Saw, note, seconds));
    for (size_t i = 0; i < cluster.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        cluster[i] *= 0.75f + 0.25f * std::sin(kTwoPi * tremoloHz * t);
    }
    synth::HighPass(cluster, 300.0f);
    synth::LowPass(cluster, 5000.0f);
    synth::Normalize(cluster);
    return cluster;
}

// A throat torn open: a high rasping scream through a wide mouth.
Signal Shriek(Random& random, std::initializer_list<std::pair<float, float>> pitch, float seconds) {
    const Signal shaky = Unsteady(random, Glide(pitch, seconds), 11.0f, 0.04f, 0.03f);
    const Formants mouth{Constant(850.0f, seconds),
                         Glide({{0.0f, 1700.0f}, {seconds * 0.5f, 2100.0f}}, seconds),
                         Constant(2900.0f, seconds)};
    Signal scream = Voice(random, shaky, mouth, 0.55f);
    synth::Apply(scream, Rasp(random, seconds, 40.0f, 0.55f));
    return scream;
}

}  // namespace gk::content
