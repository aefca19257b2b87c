/*
 * Synthesises the monsters' sounds, each from its own seed. A builder makes a Random, generates
 * layers of noise and oscillator tones, shapes them with filters and loudness envelopes, mixes
 * them into one Signal, adds reverb, sets the final peak and wraps the result as a clip. Layers
 * are mostly normalised before they are mixed, so the mix gains read as shares of the whole. All
 * layers of a sound draw from the one Random in turn, so adding, removing or moving a draw changes
 * everything drawn after it.
 */
#include "game/content/ThreatSounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"
#include "game/content/SoundParts.h"

namespace gk::content {
namespace {

using synth::Signal;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A curve through (seconds, value) points, eased between them and held past both ends.
Signal Glide(std::initializer_list<std::pair<float, float>> points, float seconds) {
    // Needs at least one point, with the times in rising order: front() is read without a check,
    // and the search below only moves forwards.
    Signal curve(synth::SampleCount(seconds));
    const std::vector<std::pair<float, float>> keys(points);
    // k marks the last point already reached. Time only rises, so it never has to go back, and the
    // whole curve takes a single pass.
    size_t k = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        while (k + 1 < keys.size() && keys[k + 1].first <= t) ++k;
        // Covers the stretch before the first point, the stretch after the last one, and a sample
        // that falls exactly on a point. Past this test t lies strictly between two points, so the
        // division below cannot be by zero.
        if (k + 1 >= keys.size() || t <= keys[k].first) {
            curve[i] = t <= keys.front().first ? keys.front().second : keys[k].second;
            continue;
        }
        const float u = (t - keys[k].first) / (keys[k + 1].first - keys[k].first);
        // The easing is flat at both ends, so the curve passes through each point without a kink.
        // Between 92 at 0 s and 104 at 1.5 s, the sample at 0.375 s has u = 0.25, which eases to
        // 0.156 and gives 93.9, where a straight line would give 95.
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
    // The length is worked back from the number of pitch samples because the loop below reads
    // drift at every index of pitch.
    const Signal drift =
        synth::RandomCurve(random, static_cast<float>(pitch.size()) / synth::kSampleRate, 9.0f,
                           1.0f - waver, 1.0f + waver);
    for (size_t i = 0; i < pitch.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        // Both movements are factors, not offsets in Hz, so they bend a low and a high note by the
        // same musical interval. With a depth of 0.012 and a waver of 0.015, a pitch of 100 Hz
        // stays between about 97.3 and 102.7 Hz.
        pitch[i] *= (1.0f + vibratoDepth * std::sin(kTwoPi * vibratoHz * t)) * drift[i];
    }
    return pitch;
}

// The centres of a mouth's three resonances in Hz, each a curve with one value per sample. They
// should be made for the same number of seconds as the pitch they are used with.
struct Formants {
    Signal f1, f2, f3;
};

// A voice that is not quite one: a buzz at the pitch, with breath noise in it, through the three
// resonances of a mouth. breath 0 is all buzz, 1 all breath.
Signal Voice(Random& random, const Signal& pitch, const Formants& mouth, float breath) {
    // The pitch curve sets the length of the voice; there is no separate duration to keep in step.
    const float seconds = static_cast<float>(pitch.size()) / synth::kSampleRate;
    Signal source = synth::Oscillate(synth::Wave::Saw, pitch);
    synth::Normalize(source);
    Signal air = synth::WhiteNoise(random, seconds);
    // A crossfade between buzz and noise: a breath of 0.35 leaves 0.65 of the buzz and adds 0.35
    // of the noise. The buzz is normalised beforehand so that these shares start from a known
    // level.
    synth::Scale(source, 1.0f - breath);
    synth::MixInto(source, air, breath);
    Signal voice(source.size(), 0.0f);
    // Each entry is a resonance's centre, then its sharpness and its gain; the higher ones are
    // narrower and quieter. Pointers spare a copy of the curves, and mouth outlives the loop.
    const std::pair<const Signal*, std::pair<float, float>> bands[] = {
        {&mouth.f1, {5.0f, 1.0f}}, {&mouth.f2, {7.0f, 0.6f}}, {&mouth.f3, {9.0f, 0.3f}}};
    for (const auto& [centre, shape] : bands) {
        // Every resonance filters a fresh copy of the source, and the results are added side by
        // side. In a chain, the second filter would find only what the first had let through.
        Signal band = source;
        synth::BandPass(band, *centre, shape.first);
        synth::MixInto(voice, band, shape.second);
    }
    synth::Normalize(voice);
    return voice;
}

// A fixed value in the form of a curve, for places such as Formants that expect one value per
// sample.
Signal Constant(float value, float seconds) {
    return Signal(synth::SampleCount(seconds), value);
}

// Rough, rasping loudness: a fast random flutter between floor and 1.
Signal Rasp(Random& random, float seconds, float rate, float floor) {
    Signal flutter = synth::RandomCurve(random, seconds, rate, 0.0f, 1.0f);
    // Squaring pulls the flutter towards the floor, so the loud moments are short peaks. With a
    // floor of 0.3, a draw of 0.5 gives 0.3 + 0.7 * 0.25 = 0.475 instead of 0.65.
    for (float& f : flutter) f = floor + (1.0f - floor) * f * f;
    return flutter;
}

// Band-limited with two stages on each side (12 dB per octave): breath and hiss stay in the
// throat's range instead of spreading up to the top of hearing.
void Between(Signal& signal, float lowHz, float highHz) {
    // Filtering takes energy away, so a caller that needs a known level normalises afterwards.
    for (int stage = 0; stage < 2; ++stage) {
        synth::HighPass(signal, lowHz);
        synth::LowPass(signal, highHz);
    }
}

// The tail cut where it has died away below the threshold (of the peak), the ends faded, and
// the whole brought to the peak.
void Finish(Signal& sound, float peak, float threshold = 0.002f) {
    // The default threshold is a five-hundredth of the peak, about 54 dB down. For a silent sound
    // the level is 0 and no sample lies below it, so nothing is cut.
    const float level = synth::Peak(sound) * threshold;
    size_t end = sound.size();
    while (end > 0 && std::abs(sound[end - 1]) < level) --end;
    // Keeps a twentieth of a second past the last audible sample, or less if the sound ends
    // sooner, so that the fade falls on the dying tail.
    sound.resize(std::min(sound.size(), end + static_cast<size_t>(synth::SampleCount(0.05f))));
    synth::FadeEdges(sound, 0.004f);
    // Comes last because the fade may have lowered the loudest sample; the requested peak is then
    // met exactly.
    synth::Normalize(sound, peak);
}

}  // namespace

// The pitch climbs to 104 Hz and sinks to 70, while the two lower resonances open towards 2 s and
// close again, so the vowel widens and narrows as the note falls.
std::shared_ptr<AudioClip> MonsterMoan(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 7.0f;
    const Signal pitch =
        Unsteady(random,
                 Glide({{0.0f, 92.0f}, {1.5f, 104.0f}, {3.5f, 88.0f}, {5.5f, 74.0f}, {7.0f, 70.0f}},
                       kSeconds),
                 5.3f, 0.012f, 0.015f);
    const Formants mouth{
        Glide({{0.0f, 320.0f}, {2.0f, 620.0f}, {4.5f, 560.0f}, {7.0f, 340.0f}}, kSeconds),
        Glide({{0.0f, 780.0f}, {2.0f, 1050.0f}, {4.5f, 980.0f}, {7.0f, 700.0f}}, kSeconds),
        Constant(2500.0f, kSeconds)};
    Signal moan = Voice(random, pitch, mouth, 0.35f);
    synth::Apply(moan, synth::AdsrEnvelope({1.2f, 0.5f, 0.85f, 2.4f}, kSeconds));
    // Far down the tunnel: the highs lost on the way, the walls answering.
    synth::LowPass(moan, 1600.0f);
    // A second, gentler low-pass on top of the first makes the highs fall away more steeply than
    // one filter would.
    synth::LowPass(moan, 2200.0f);
    synth::Echo(moan, 0.29f, 0.4f, 0.35f);
    synth::Reverb(moan, 0.85f, 0.55f, 0.5f);
    // Saturating after the echo and reverb presses the voice and its reflections together into one
    // distant sound. Finish then sets the level, which all these steps have changed.
    synth::Saturate(moan, 1.2f);
    Finish(moan, 0.75f);
    return synth::ToClip("MonsterMoan", moan);
}

std::shared_ptr<AudioClip> ClawScrape(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 4.5f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // Each stroke is its start and its length in seconds. None overlaps the next, and the last
    // ends at 3.9 s, which leaves 0.6 s of the clip for the sound to die away.
    const float strokes[][2] = {{0.2f, 0.7f}, {1.3f, 0.55f}, {2.2f, 0.9f}, {3.3f, 0.6f}};
    for (const auto& [at, length] : strokes) {
        // The claw on the rock: a scraping band that slides as the hand drags, catching and
        // slipping in quick stutters.
        Signal scrape = synth::WhiteNoise(random, length);
        // The slide is relative to the starting pitch, 15 to 40 percent upwards, so the band ends
        // at 4480 Hz at the most.
        const float from = random.Range(2400.0f, 3200.0f);
        synth::BandPass(scrape,
                        Glide({{0.0f, from}, {length, from * random.Range(1.15f, 1.4f)}}, length),
                        1.5f);
        synth::Normalize(scrape);
        synth::Apply(scrape, Rasp(random, length, 45.0f, 0.3f));
        synth::Apply(scrape, synth::AdsrEnvelope({0.04f, 0.1f, 0.8f, 0.25f}, length));
        // The weight of the arm behind it.
        Signal drag = synth::BrownNoise(random, length);
        synth::LowPass(drag, 500.0f);
        synth::Normalize(drag);
        synth::Apply(drag, synth::AdsrEnvelope({0.05f, 0.1f, 0.7f, 0.3f}, length));
        // Scrape, drag and tips share this offset, so the parts of a stroke stay together if its
        // time is changed.
        const int offset = synth::SampleCount(at);
        synth::MixInto(out, scrape, 0.8f, offset);
        synth::MixInto(out, drag, 0.3f, offset);
        // The tips catching as the stroke begins.
        for (int tip = random.Range(3, 7), i = 0; i < tip; ++i) {
            synth::MixInto(
                out,
                Burst(random, random.Range(3000.0f, 6000.0f), 2.0f, random.Range(0.0006f, 0.0018f)),
                random.Range(0.3f, 0.7f), offset + synth::SampleCount(random.Range(0.0f, 0.08f)));
        }
    }
    // Fixes the length before the reverb, whatever the layers mixed in near the end have done to
    // it.
    out.resize(synth::SampleCount(kSeconds));
    synth::LowPass(out, 8000.0f);
    synth::Reverb(out, 0.6f, 0.5f, 0.3f);
    Finish(out, 0.8f);
    return synth::ToClip("ClawScrape", out);
}

std::shared_ptr<AudioClip> Whispers(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 4.2f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // Vowels as (first, second) resonances of a mouth.
    const float vowels[][2] = {{300, 870},  {400, 2000}, {530, 1850}, {640, 1190},
                               {730, 1090}, {570, 840},  {440, 1020}, {270, 2290}};
    int inPhrase = 0;
    // Stopping 0.35 s early leaves room for the longest syllable: one of 0.3 s that starts just
    // before 3.85 s is over before the clip ends at 4.2 s.
    for (float t = 0.15f; t < kSeconds - 0.35f;) {
        const float length = random.Range(0.1f, 0.3f);
        Signal syllable(synth::SampleCount(length), 0.0f);
        // The upper end of an integer Range is left out, as the draw from the eight vowels below
        // relies on. So kind runs from 0 to 5, and four of its six values give a vowel.
        const int kind = random.Range(0, 6);
        if (kind == 0) {
            // "s": a thin hiss, kept low.
            Signal hiss = synth::WhiteNoise(random, length);
            synth::BandPass(hiss, 6500.0f, 2.0f);
            synth::BandPass(hiss, 6500.0f, 2.0f);
            synth::Normalize(hiss);
            synth::MixInto(syllable, hiss, 0.3f);
        } else if (kind == 1) {
            // "sh": a darker rush.
            Signal rush = synth::WhiteNoise(random, length);
            synth::BandPass(rush, random.Range(2500.0f, 3200.0f), 2.5f);
            synth::BandPass(rush, 2900.0f, 2.0f);
            synth::Normalize(rush);
            synth::MixInto(syllable, rush, 0.45f);
        } else {
            // A vowel breathed, not voiced: the mouth's two resonances on soft noise.
            const auto& vowel = vowels[random.Range(0, 8)];
            // One breath feeds both resonances and the airy layer, so they move together and are
            // heard as one mouth, not three noises.
            const Signal breath = synth::PinkNoise(random, length);
            Signal first = breath, second = breath;
            for (int stage = 0; stage < 2; ++stage) {
                synth::BandPass(first, vowel[0], 2.5f);
                synth::BandPass(second, vowel[1], 3.5f);
            }
            synth::Normalize(first);
            synth::Normalize(second);
            Signal air = breath;
            Between(air, 1500.0f, 3500.0f);
            synth::Normalize(air);
            synth::MixInto(syllable, first, 1.0f);
            synth::MixInto(syllable, second, 0.8f);
            synth::MixInto(syllable, air, 0.25f);
        }
        synth::Apply(syllable, synth::AdsrEnvelope({0.03f, 0.05f, 0.7f, 0.07f}, length));
        synth::MixInto(out, syllable, random.Range(0.5f, 1.0f), synth::SampleCount(t));
        t += length + random.Range(0.02f, 0.12f);
        // The limit is drawn again after each syllable, so a phrase has 4 to 6 of them. The chance
        // of stopping is a third after the fourth, two thirds after the fifth, and certain after
        // the sixth.
        if (++inPhrase >= random.Range(4, 7)) {
            inPhrase = 0;
            t += random.Range(0.25f, 0.45f);  // a breath between phrases
        }
    }
    out.resize(synth::SampleCount(kSeconds));
    synth::LowPass(out, 7000.0f);
    synth::Reverb(out, 0.35f, 0.6f, 0.2f);
    Finish(out, 0.7f);
    return synth::ToClip("Whispers", out);
}

std::shared_ptr<AudioClip> Skitter(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 3.0f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // Legs by the dozen: clicks coming faster as the thing comes closer, and slowing as it goes.
    const Signal rate = Glide({{0.0f, 5.0f}, {0.8f, 45.0f}, {2.0f, 35.0f}, {2.8f, 2.0f}}, kSeconds);
    // Ending 0.1 s early keeps the index into rate within the curve and leaves room for the second
    // joint's click.
    for (float t = 0.05f; t < kSeconds - 0.1f;) {
        const size_t at = static_cast<size_t>(synth::SampleCount(t));
        // 45 is the peak of the rate curve, so near reaches 1 when the clicks are fastest. At the
        // opening 5 clicks a second it is 0.11, which brings the loudness to about 0.42 of its
        // full range.
        const float near = std::min(1.0f, rate[at] / 45.0f);
        const float loudness = (0.3f + 0.7f * random.Value()) * (0.35f + 0.65f * near);
        const float centre = random.Range(1800.0f, 5500.0f);
        synth::MixInto(
            out, Burst(random, centre, random.Range(2.0f, 3.0f), random.Range(0.0008f, 0.0025f)),
            loudness, static_cast<int>(at));
        // Each leg's second joint an instant later.
        synth::MixInto(out, Burst(random, centre * 0.8f, 2.5f, 0.001f), loudness * 0.6f,
                       static_cast<int>(at) + synth::SampleCount(random.Range(0.008f, 0.02f)));
        // The floor of 2 a second keeps the gap from growing without bound should the curve be
        // changed to fall to zero.
        t += NextGap(random, std::max(2.0f, rate[at]));
    }
    // The body dragging over the stone under the legs.
    Signal body = synth::PinkNoise(random, kSeconds);
    synth::BandPass(body, 1200.0f, 0.8f);
    synth::Normalize(body);
    // The drag follows the same curve as the legs, so it swells and fades with them: 0.05 at 45
    // clicks a second and under 0.006 at 5.
    Signal level = rate;
    for (float& l : level) l = 0.05f * l / 45.0f;
    synth::Apply(body, level);
    synth::MixInto(out, body, 1.0f);
    out.resize(synth::SampleCount(kSeconds));
    synth::Reverb(out, 0.5f, 0.5f, 0.25f);
    Finish(out, 0.8f);
    return synth::ToClip("Skitter", out);
}

std::shared_ptr<AudioClip> Breathing(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 7.4f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // Both lambdas share random and out by reference, so each call draws new noise, and no two
    // breaths are alike. The band rises as air is drawn in and falls as it is let out.
    auto inhale = [&](float at) {
        constexpr float kLength = 1.3f;
        Signal air = synth::WhiteNoise(random, kLength);
        synth::BandPass(air, Glide({{0.0f, 700.0f}, {kLength, 1100.0f}}, kLength), 1.2f);
        synth::Normalize(air);
        Signal hiss = synth::WhiteNoise(random, kLength);
        Between(hiss, 2000.0f, 5000.0f);
        synth::Normalize(hiss);
        synth::MixInto(air, hiss, 0.15f);
        Between(air, 120.0f, 4500.0f);
        synth::Apply(air, Rasp(random, kLength, 30.0f, 0.7f));
        synth::Apply(air, synth::AdsrEnvelope({0.6f, 0.2f, 0.8f, 0.4f}, kLength));
        synth::MixInto(out, air, 0.55f, synth::SampleCount(at));
    };
    auto exhale = [&](float at) {
        constexpr float kLength = 1.9f;
        Signal air = synth::WhiteNoise(random, kLength);
        synth::BandPass(air, Glide({{0.0f, 520.0f}, {kLength, 340.0f}}, kLength), 1.0f);
        Between(air, 80.0f, 3500.0f);
        synth::Normalize(air);
        // A groan in the breath, low in the throat.
        const Signal pitch = Unsteady(random, Constant(68.0f, kLength), 3.0f, 0.02f, 0.04f);
        const Signal groan = Voice(
            random, pitch,
            {Constant(450.0f, kLength), Constant(900.0f, kLength), Constant(2400.0f, kLength)},
            0.3f);
        synth::MixInto(air, groan, 0.35f);
        synth::Apply(air, Rasp(random, kLength, 24.0f, 0.5f));  // wet and rattling
        synth::Apply(air, synth::AdsrEnvelope({0.15f, 0.4f, 0.7f, 0.9f}, kLength));
        synth::MixInto(out, air, 1.0f, synth::SampleCount(at));
    };
    // The four breaths do not overlap: they fill 0.1 to 1.4, 1.5 to 3.4, 3.9 to 5.2 and 5.3 to 7.2
    // s.
    inhale(0.1f);
    exhale(1.5f);
    inhale(3.9f);
    exhale(5.3f);
    synth::MakeLoop(out, 0.3f);
    // The loop's length is noted before the reverb lengthens the signal. WrapTail then folds what
    // rings past that length back onto the start, so the echo carries on across the seam.
    const size_t loop = out.size();
    synth::Reverb(out, 0.3f, 0.6f, 0.12f);
    synth::WrapTail(out, loop);
    // Finish is not used here, because trimming the end or fading the edges would break the loop.
    synth::Normalize(out, 0.8f);
    return synth::ToClip("Breathing", out);
}

std::shared_ptr<AudioClip> Growl(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 2.6f;
    const Signal pitch =
        Unsteady(random, Glide({{0.0f, 52.0f}, {kSeconds, 70.0f}}, kSeconds), 6.0f, 0.03f, 0.08f);
    // Halving the finished curve, wobble included, gives a tone exactly an octave below that stays
    // locked to the first: it runs from about 26 to 35 Hz.
    Signal half = pitch;
    for (float& p : half) p *= 0.5f;
    const Formants throat{Glide({{0.0f, 450.0f}, {kSeconds, 600.0f}}, kSeconds),
                          Glide({{0.0f, 850.0f}, {kSeconds, 1000.0f}}, kSeconds),
                          Constant(2300.0f, kSeconds)};
    Signal growl = Voice(random, pitch, throat, 0.25f);
    // Its chest: the buzz itself and the one under it, the fry of a big throat.
    Signal chest = synth::Oscillate(synth::Wave::Saw, pitch);
    synth::MixInto(chest, synth::Oscillate(synth::Wave::Saw, half), 0.6f);
    synth::LowPass(chest, 300.0f);
    synth::Normalize(chest);
    synth::MixInto(growl, chest, 0.6f);
    // Applied once the chest is mixed in, so that voice and chest flutter as one animal.
    synth::Apply(growl, Rasp(random, kSeconds, 35.0f, 0.3f));
    synth::Apply(growl, synth::AdsrEnvelope({0.5f, 0.3f, 0.9f, 0.6f}, kSeconds));
    synth::Saturate(growl, 2.5f);
    // Follows the saturation in order to take off the harsh highs that the distortion adds.
    synth::LowPass(growl, 3000.0f);
    synth::Reverb(growl, 0.3f, 0.6f, 0.15f);
    Finish(growl, 0.85f);
    return synth::ToClip("Growl", growl);
}

std::shared_ptr<AudioClip> RockBurst(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 3.2f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // The blow deep in the rock.
    Signal boom = synth::BrownNoise(random, 1.5f);
    synth::LowPass(boom, 150.0f);
    synth::Normalize(boom);
    synth::Apply(boom, synth::ExponentialEnvelope(0.45f, 1.5f));
    synth::MixInto(out, boom, 1.0f);
    // A sine falling an octave, from 50 to 25 Hz, gives the blow a clear weight under the
    // shapeless noise of the boom.
    Signal drop = synth::Sweep(synth::Wave::Sine, 50.0f, 25.0f, 1.5f);
    synth::Apply(drop, synth::ExponentialEnvelope(0.5f, 1.5f));
    synth::MixInto(out, drop, 0.8f);
    // The stone cracking.
    Signal crack = synth::WhiteNoise(random, 0.2f);
    synth::HighPass(crack, 1000.0f);
    synth::Normalize(crack);
    synth::Apply(crack, synth::ExponentialEnvelope(0.02f, 0.2f));
    synth::MixInto(out, crack, 0.7f);
    // Rubble, a hail that thins out.
    for (float t = 0.05f; t < kSeconds - 0.2f;
         t += NextGap(random, 60.0f * std::exp(-t / 0.8f) + 2.0f)) {
        // The hail thins in number and in loudness. About 62 stones a second fall at first, 24 at
        // 0.8 s and 5 at 2.4 s; the constant 2 keeps a few coming to the end.
        synth::MixInto(
            out, Burst(random, random.Range(200.0f, 2500.0f), 1.5f, random.Range(0.003f, 0.02f)),
            random.Range(0.1f, 0.5f) * std::exp(-t / 1.5f), synth::SampleCount(t));
    }
    Signal dust = synth::PinkNoise(random, kSeconds);
    synth::BandPass(dust, 900.0f, 0.7f);
    synth::Normalize(dust);
    synth::Apply(dust, synth::AdsrEnvelope({0.1f, 0.5f, 0.4f, 1.5f}, kSeconds));
    synth::MixInto(out, dust, 0.12f);
    out.resize(synth::SampleCount(kSeconds));
    synth::Saturate(out, 1.6f);
    synth::Reverb(out, 0.8f, 0.5f, 0.35f);
    Finish(out, 0.95f);
    return synth::ToClip("RockBurst", out);
}

namespace {

// A cluster of notes a semitone apart, trembling: a chord that will not resolve.
Signal Cluster(std::initializer_list<float> notes, float seconds, float tremoloHz) {
    Signal cluster(synth::SampleCount(seconds), 0.0f);
    for (float note : notes) synth::MixInto(cluster, synth::Tone(synth::Wave::Saw, note, seconds));
    for (size_t i = 0; i < cluster.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        // The tremble moves between 0.5 and 1, so the chord never drops out entirely.
        cluster[i] *= 0.75f + 0.25f * std::sin(kTwoPi * tremoloHz * t);
    }
    synth::HighPass(cluster, 300.0f);
    synth::LowPass(cluster, 5000.0f);
    // Makes the level independent of how many notes were added up.
    synth::Normalize(cluster);
    return cluster;
}

// A throat torn open: a high rasping scream through a wide mouth.
Signal Shriek(Random& random, std::initializer_list<std::pair<float, float>> pitch, float seconds) {
    const Signal shaky = Unsteady(random, Glide(pitch, seconds), 11.0f, 0.04f, 0.03f);
    const Formants mouth{Constant(850.0f, seconds),
                         Glide({{0.0f, 1700.0f}, {seconds * 0.5f, 2100.0f}}, seconds),
                         Constant(2900.0f, seconds)};
    // A little more breath than buzz, which makes it a scream and not a sung note; the rasp then
    // tears at its loudness.
    Signal scream = Voice(random, shaky, mouth, 0.55f);
    synth::Apply(scream, Rasp(random, seconds, 40.0f, 0.55f));
    return scream;
}

}  // namespace

// A low blow, a scream, a trembling chord and a rising screech are laid over one another, then
// saturated together so that the dense sum holds as one hit.
std::shared_ptr<AudioClip> KillStinger(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 3.6f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    Signal blow = synth::Sweep(synth::Wave::Sine, 70.0f, 28.0f, 1.2f);
    synth::Apply(blow, synth::ExponentialEnvelope(0.35f, 1.2f));
    Signal thump = synth::BrownNoise(random, 0.6f);
    synth::LowPass(thump, 200.0f);
    synth::Normalize(thump);
    synth::Apply(thump, synth::ExponentialEnvelope(0.15f, 0.6f));
    synth::MixInto(out, blow, 0.8f);
    synth::MixInto(out, thump, 0.6f);
    Signal scream =
        Shriek(random, {{0.0f, 520.0f}, {0.25f, 1150.0f}, {1.2f, 1050.0f}, {2.2f, 900.0f}}, 2.6f);
    synth::Apply(scream, synth::AdsrEnvelope({0.03f, 0.5f, 0.7f, 1.5f}, 2.6f));
    // The scream enters 20 ms late, so the blow lands first and is not masked.
    synth::MixInto(out, scream, 1.0f, synth::SampleCount(0.02f));
    // Two pairs of notes, each a semitone apart: 440 with 466.2 and 523.3 with 554.4. The clash
    // within each pair gives the chord its unease.
    Signal cluster = Cluster({440.0f, 466.2f, 523.3f, 554.4f}, 3.0f, 7.0f);
    synth::Apply(cluster, synth::AdsrEnvelope({0.3f, 0.4f, 0.6f, 2.2f}, 3.0f));
    synth::MixInto(out, cluster, 0.25f);
    Signal screech = synth::WhiteNoise(random, 1.2f);
    // The band reaches 6000 Hz at 0.8 s and is held there for the rest of the screech.
    synth::BandPass(screech, Glide({{0.0f, 2500.0f}, {0.8f, 6000.0f}}, 1.2f), 8.0f);
    synth::Normalize(screech);
    synth::Apply(screech, synth::ExponentialEnvelope(0.5f, 1.2f));
    synth::MixInto(out, screech, 0.35f);
    out.resize(synth::SampleCount(kSeconds));
    synth::Saturate(out, 1.8f);
    synth::Reverb(out, 0.7f, 0.4f, 0.35f);
    Finish(out, 0.95f);
    return synth::ToClip("KillStinger", out);
}

std::shared_ptr<AudioClip> FlashStinger(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 2.6f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    Signal burst = synth::WhiteNoise(random, 1.0f);
    synth::BandPass(burst, 1800.0f, 0.7f);
    synth::Normalize(burst);
    synth::Apply(burst, synth::ExponentialEnvelope(0.25f, 1.0f));
    synth::MixInto(out, burst, 0.8f);
    // The pitch nearly doubles within 0.12 s, so the scream leaps out instead of building.
    Signal scream = Shriek(random, {{0.0f, 700.0f}, {0.12f, 1300.0f}, {1.5f, 1100.0f}}, 2.0f);
    synth::Apply(scream, synth::AdsrEnvelope({0.005f, 0.4f, 0.6f, 1.2f}, 2.0f));
    synth::MixInto(out, scream, 0.9f);
    Signal stab = Cluster({622.3f, 659.3f, 698.5f}, 2.0f, 9.0f);
    synth::Apply(stab, synth::ExponentialEnvelope(0.6f, 2.0f));
    synth::MixInto(out, stab, 0.3f);
    Signal hit = synth::Tone(synth::Wave::Sine, 55.0f, 1.0f);
    synth::Apply(hit, synth::ExponentialEnvelope(0.3f, 1.0f));
    synth::MixInto(out, hit, 0.8f);
    out.resize(synth::SampleCount(kSeconds));
    synth::Saturate(out, 2.2f);
    synth::Reverb(out, 0.6f, 0.5f, 0.3f);
    // Only the level is set here. Finish would also fade in the first 4 ms and blunt the strike.
    synth::Normalize(out, 0.95f);
    // It strikes from the very first sample; only the tail is faded.
    Signal tail = synth::AdsrEnvelope({0.0f, 0.0f, 1.0f, 0.05f}, kSeconds);
    synth::Apply(out, tail);
    return synth::ToClip("FlashStinger", out);
}

std::shared_ptr<AudioClip> AmbientStinger(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 3.8f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // Low notes a little apart, beating against each other, swelling.
    for (float note : {49.0f, 52.0f, 73.4f, 77.8f, 98.0f, 104.0f}) {
        // The notes come in close pairs that beat at their difference: 49 with 52 Hz about three
        // times a second, 98 with 104 about six. The detuning of up to 0.3 percent shifts those
        // rates slightly from seed to seed.
        Signal tone = synth::Tone(synth::Wave::Sine, note * random.Range(0.997f, 1.003f), 2.6f);
        synth::MixInto(out, tone, note < 60.0f ? 0.5f : 0.3f);
    }
    Signal bow = synth::PinkNoise(random, 2.6f);
    synth::BandPass(bow, Glide({{0.0f, 300.0f}, {2.4f, 900.0f}}, 2.6f), 6.0f);
    synth::Normalize(bow);
    synth::MixInto(out, bow, 0.4f);
    Signal swell = Glide({{0.0f, 0.0f}, {2.3f, 1.0f}, {2.45f, 0.15f}, {3.8f, 0.0f}}, kSeconds);
    // Gives the mix one sample for each sample of the swell before the two are multiplied.
    out.resize(swell.size(), 0.0f);
    // Done before the breath is mixed in, so that only the notes and the bow are cut short. The
    // swell has dropped to about 0.15 when the tones end at 2.6 s, which hides their abrupt stop.
    Multiply(out, swell);
    // It breaks off in a breath, close behind.
    Signal breath = synth::WhiteNoise(random, 1.2f);
    synth::BandPass(breath, 900.0f, 1.0f);
    synth::Normalize(breath);
    synth::Apply(breath, Rasp(random, 1.2f, 28.0f, 0.6f));
    synth::Apply(breath, synth::AdsrEnvelope({0.05f, 0.3f, 0.5f, 0.7f}, 1.2f));
    // Starts within the sudden drop of the swell, between 2.3 and 2.45 s, so the breath takes over
    // as the chord breaks off.
    synth::MixInto(out, breath, 0.55f, synth::SampleCount(2.35f));
    out.resize(synth::SampleCount(kSeconds));
    synth::Reverb(out, 0.6f, 0.55f, 0.25f);
    Finish(out, 0.8f);
    return synth::ToClip("AmbientStinger", out);
}

}  // namespace gk::content
