#include "game/content/Sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

namespace gk::content {
namespace {

using synth::Signal;
constexpr int kRate = synth::kSampleRate;

// A burst of filtered noise that dies away fast: one crackle, click or chip.
Signal Burst(Random& random, float centreHz, float q, float decaySeconds) {
    const float length = decaySeconds * 6.0f;
    Signal burst = synth::WhiteNoise(random, length);
    synth::BandPass(burst, centreHz, q);
    synth::Normalize(burst);
    synth::Apply(burst, synth::ExponentialEnvelope(decaySeconds, length));
    return burst;
}

// Seconds to the next event of a random process happening rate times a second on average.
float NextGap(Random& random, float rate) {
    const float u = std::max(1e-6f, random.Value());
    return -std::log(u) / std::max(0.01f, rate);
}

// Swells that rise to a strong gust and fall back to near calm, each taking one to three
// seconds: a smooth curve through alternating low and high points.
Signal Swells(Random& random, float seconds) {
    Signal curve(synth::SampleCount(seconds), 0.0f);
    float from = random.Range(0.15f, 0.35f);
    bool rising = true;
    for (size_t at = 0; at < curve.size();) {
        const float to = rising ? random.Range(0.75f, 1.0f) : random.Range(0.2f, 0.4f);
        const size_t span = static_cast<size_t>(synth::SampleCount(random.Range(1.0f, 3.0f)));
        for (size_t i = 0; i < span && at + i < curve.size(); ++i) {
            const float t = static_cast<float>(i) / span;
            curve[at + i] = from + (to - from) * t * t * (3.0f - 2.0f * t);
        }
        at += span;
        from = to;
        rising = !rising;
    }
    return curve;
}

}  // namespace

std::shared_ptr<AudioClip> TorchFireLoop(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 6.5f;

    // The flame's roar: rumbling low noise, breathing as the fire draws air.
    Signal roar = synth::BrownNoise(random, kSeconds);
    synth::LowPass(roar, 320.0f);
    synth::HighPass(roar, 40.0f);
    synth::Normalize(roar);
    synth::Apply(roar, synth::RandomCurve(random, kSeconds, 3.0f, 0.45f, 1.0f));

    // The hiss of burning pitch.
    Signal hiss = synth::WhiteNoise(random, kSeconds);
    synth::HighPass(hiss, 2500.0f);
    synth::LowPass(hiss, 9000.0f);
    synth::Normalize(hiss);
    synth::Apply(hiss, synth::RandomCurve(random, kSeconds, 5.0f, 0.2f, 1.0f));

    // Crackles: many small ticks, fewer loud ones, and now and then a snap of wood with a
    // scatter of sparks after it. Their rate itself wanders, as a fire's does.
    Signal crackles(synth::SampleCount(kSeconds), 0.0f);
    const Signal rate = synth::RandomCurve(random, kSeconds, 1.5f, 10.0f, 35.0f);
    for (float t = NextGap(random, 15.0f); t < kSeconds;) {
        const int at = synth::SampleCount(t);
        const float loudness = std::pow(random.Value(), 2.5f);
        if (random.Chance(6.0f)) {
            synth::MixInto(crackles, Burst(random, random.Range(500.0f, 1400.0f), 1.2f, random.Range(0.006f, 0.015f)),
                    0.6f + 0.4f * loudness, at);
            for (int spark = random.Range(3, 9), i = 0; i < spark; ++i) {
                const int offset = at + synth::SampleCount(random.Range(0.004f, 0.06f));
                synth::MixInto(crackles, Burst(random, random.Range(2500.0f, 7000.0f), 2.0f, random.Range(0.0006f, 0.002f)),
                        random.Range(0.1f, 0.4f), offset);
            }
        } else {
            synth::MixInto(crackles, Burst(random, random.Range(1500.0f, 6500.0f), random.Range(1.0f, 3.0f),
                                    random.Range(0.0005f, 0.004f)),
                    0.08f + 0.7f * loudness, at);
        }
        t += NextGap(random, rate[std::min<size_t>(at, rate.size() - 1)]);
    }
    crackles.resize(roar.size());

    Signal fire(roar.size(), 0.0f);
    synth::MixInto(fire, roar, 0.25f);
    synth::MixInto(fire, hiss, 0.04f);
    synth::MixInto(fire, crackles, 1.0f);
    synth::Reverb(fire, 0.25f, 0.6f, 0.12f);  // close rock walls
    synth::MakeLoop(fire, 0.5f);
    synth::Saturate(fire, 1.5f);
    synth::Normalize(fire, 0.9f);
    return synth::ToClip("TorchFire", fire);
}

std::shared_ptr<AudioClip> WindDraughtLoop(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 9.0f;
    // Gusts: slow swells with quicker flurries on them, from near calm to full.
    const Signal gusts = [&] {
        Signal curve = Swells(random, kSeconds);
        const Signal flurries = synth::RandomCurve(random, kSeconds, 1.6f, 0.55f, 1.0f);
        for (size_t i = 0; i < curve.size(); ++i) curve[i] = curve[i] * curve[i] * flurries[i];
        return curve;
    }();

    // The rush of air: pink noise through a wide band that moves as the gusts come.
    Signal rush = synth::PinkNoise(random, kSeconds);
    Signal centre = synth::RandomCurve(random, kSeconds, 0.6f, 280.0f, 750.0f);
    for (size_t i = 0; i < centre.size(); ++i) centre[i] *= 0.8f + 0.5f * gusts[i];
    synth::BandPass(rush, centre, 0.9f);
    synth::Normalize(rush);
    synth::Apply(rush, gusts);

    // The howl: a narrow resonance of the shaft, rising and falling in pitch with the gusts.
    Signal howl = synth::PinkNoise(random, kSeconds);
    Signal pitch = synth::RandomCurve(random, kSeconds, 0.35f, 420.0f, 640.0f);
    for (size_t i = 0; i < pitch.size(); ++i) pitch[i] *= 0.85f + 0.35f * gusts[i];
    synth::BandPass(howl, pitch, 14.0f);
    synth::BandPass(howl, pitch, 6.0f);
    synth::Normalize(howl);
    Signal howlLevel = gusts;
    for (float& level : howlLevel) level = std::max(0.0f, level - 0.15f);
    synth::Apply(howl, howlLevel);

    // The rumble of air moving through the whole mine, and the hiss of it on the rock edges.
    Signal rumble = synth::BrownNoise(random, kSeconds);
    synth::LowPass(rumble, 120.0f);
    synth::HighPass(rumble, 25.0f);
    synth::Normalize(rumble);
    Signal edge = synth::WhiteNoise(random, kSeconds);
    synth::HighPass(edge, 1500.0f);
    synth::LowPass(edge, 5000.0f);
    synth::Normalize(edge);
    for (size_t i = 0; i < edge.size(); ++i) {
        edge[i] *= gusts[i] * std::sqrt(gusts[i]);
        rumble[i] *= 0.4f + 0.6f * gusts[i];
    }

    Signal wind(rush.size(), 0.0f);
    synth::MixInto(wind, rush, 0.7f);
    synth::MixInto(wind, howl, 0.5f);
    synth::MixInto(wind, rumble, 0.15f);
    synth::MixInto(wind, edge, 0.08f);
    synth::Echo(wind, 0.13f, 0.35f, 0.2f);  // the shaft's walls
    synth::MakeLoop(wind, 1.2f);
    synth::Normalize(wind, 0.8f);
    return synth::ToClip("WindDraught", wind);
}

std::shared_ptr<AudioClip> PickaxeOnStone(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 0.9f;
    Signal blow(synth::SampleCount(kSeconds), 0.0f);

    // The hard click of the point meeting rock.
    Signal click = synth::WhiteNoise(random, 0.01f);
    synth::HighPass(click, 1200.0f);
    synth::Apply(click, synth::ExponentialEnvelope(0.0008f, 0.01f));
    synth::MixInto(blow, click, 1.0f);

    // The iron's ring: inharmonic partials of a struck bar, the high ones dying first.
    const float base = random.Range(1500.0f, 1700.0f);
    const float ratios[] = {1.0f, 2.41f, 3.93f, 5.62f, 7.37f};
    const float levels[] = {0.5f, 0.35f, 0.22f, 0.14f, 0.08f};
    const float decays[] = {0.22f, 0.13f, 0.08f, 0.05f, 0.035f};
    for (int i = 0; i < 5; ++i) {
        const float frequency = base * ratios[i] * random.Range(0.995f, 1.005f);
        Signal partial = synth::Tone(synth::Wave::Sine, frequency, kSeconds);
        synth::Apply(partial, synth::ExponentialEnvelope(decays[i], kSeconds));
        synth::MixInto(blow, partial, levels[i]);
    }

    // The stone giving way: a crunch of grit and a dull thud in the rock.
    Signal crunch = synth::WhiteNoise(random, 0.15f);
    synth::BandPass(crunch, 2200.0f, 0.7f);
    synth::Normalize(crunch);
    synth::Apply(crunch, synth::ExponentialEnvelope(0.018f, 0.15f));
    synth::MixInto(blow, crunch, 0.45f);
    Signal thud = synth::BrownNoise(random, 0.2f);
    synth::LowPass(thud, 350.0f);
    synth::Normalize(thud);
    synth::Apply(thud, synth::ExponentialEnvelope(0.035f, 0.2f));
    synth::MixInto(blow, thud, 0.5f);

    // Chips falling back onto the floor.
    for (int chip = random.Range(4, 9), i = 0; i < chip; ++i) {
        const int at = synth::SampleCount(random.Range(0.05f, 0.35f));
        synth::MixInto(blow, Burst(random, random.Range(2000.0f, 6000.0f), 2.5f, random.Range(0.0008f, 0.003f)),
                       random.Range(0.04f, 0.15f), at);
    }

    synth::Apply(blow, synth::AdsrEnvelope({0.0f, 0.0f, 1.0f, 0.3f}, kSeconds));  // no cut-off ring
    synth::Reverb(blow, 0.55f, 0.45f, 0.22f);  // the gallery answers
    synth::FadeEdges(blow, 0.001f);
    synth::Normalize(blow, 0.95f);
    return synth::ToClip("PickaxeOnStone", blow);
}

std::shared_ptr<AudioClip> Heartbeat(float beatsPerMinute, uint64_t seed) {
    Random random(seed);
    const float period = 60.0f / std::clamp(beatsPerMinute, 30.0f, 220.0f);
    Signal beat(synth::SampleCount(period), 0.0f);

    // Each of the two sounds: a low thump falling in pitch, with a little body noise.
    auto thump = [&](float fromHz, float toHz, float decay, float level, float at) {
        constexpr float kLength = 0.25f;
        Signal tone = synth::Sweep(synth::Wave::Sine, fromHz, toHz, kLength);
        Signal attack = synth::AdsrEnvelope({0.006f, 0.0f, 1.0f, 0.0f}, kLength);
        synth::Apply(tone, attack);
        synth::Apply(tone, synth::ExponentialEnvelope(decay, kLength));
        Signal body = synth::BrownNoise(random, kLength);
        synth::LowPass(body, 180.0f);
        synth::Normalize(body);
        synth::Apply(body, synth::ExponentialEnvelope(decay * 0.6f, kLength));
        synth::MixInto(tone, body, 0.35f);
        synth::MixInto(beat, tone, level, synth::SampleCount(at));
    };
    thump(75.0f, 42.0f, 0.045f, 1.0f, 0.0f);                      // lub
    thump(95.0f, 50.0f, 0.035f, 0.7f, std::min(0.3f, period * 0.35f));  // dub
    beat.resize(synth::SampleCount(period));
    synth::Saturate(beat, 2.0f);  // some harmonics, so small speakers carry it
    synth::LowPass(beat, 900.0f);
    synth::FadeEdges(beat, 0.002f);
    synth::Normalize(beat, 0.95f);
    return synth::ToClip("Heartbeat", beat);
}

}  // namespace gk::content
