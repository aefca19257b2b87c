#include "game/content/Sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"
#include "game/content/SoundParts.h"

namespace gk::content {
namespace {

using synth::Signal;
constexpr float kFireSeconds = 6.5f;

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

Signal Burst(Random& random, float centreHz, float q, float decaySeconds) {
    const float length = decaySeconds * 6.0f;
    Signal burst = synth::WhiteNoise(random, length);
    synth::BandPass(burst, centreHz, q);
    synth::Normalize(burst);
    synth::Apply(burst, synth::ExponentialEnvelope(decaySeconds, length));
    return burst;
}

float NextGap(Random& random, float rate) {
    const float u = std::max(1e-6f, random.Value());
    return -std::log(u) / std::max(0.01f, rate);
}

namespace {

// The torch's fire as a seamless loop of kFireSeconds.
Signal TorchFire(uint64_t seed) {
    Random random(seed);
    constexpr float kJoin = 0.5f;  // made this much longer, then folded into a seamless loop
    constexpr float kSeconds = kFireSeconds + kJoin;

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
            synth::MixInto(
                crackles,
                Burst(random, random.Range(500.0f, 1400.0f), 1.2f, random.Range(0.006f, 0.015f)),
                0.6f + 0.4f * loudness, at);
            for (int spark = random.Range(3, 9), i = 0; i < spark; ++i) {
                const int offset = at + synth::SampleCount(random.Range(0.004f, 0.06f));
                synth::MixInto(crackles,
                               Burst(random, random.Range(2500.0f, 7000.0f), 2.0f,
                                     random.Range(0.0006f, 0.002f)),
                               random.Range(0.1f, 0.4f), offset);
            }
        } else {
            synth::MixInto(crackles,
                           Burst(random, random.Range(1500.0f, 6500.0f), random.Range(1.0f, 3.0f),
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
    // The loop is closed before the walls answer, and their tail rings on over the join.
    synth::MakeLoop(fire, kJoin);
    const size_t loop = fire.size();
    synth::Reverb(fire, 0.25f, 0.6f, 0.12f);  // close rock walls
    synth::WrapTail(fire, loop);
    synth::Saturate(fire, 1.5f);
    synth::Normalize(fire, 0.9f);
    return fire;
}

}  // namespace

std::shared_ptr<AudioClip> TorchFireLoop(uint64_t seed) {
    return synth::ToClip("TorchFire", TorchFire(seed));
}

std::vector<std::shared_ptr<AudioClip>> TorchFireLoops(int count, uint64_t seed) {
    const Signal fire = TorchFire(seed);
    std::vector<std::shared_ptr<AudioClip>> loops;
    for (int i = 0; i < count; ++i) {
        Signal turned = fire;
        const size_t start =
            fire.size() * static_cast<size_t>(i) / static_cast<size_t>(std::max(1, count));
        std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(start),
                    turned.end());
        loops.push_back(synth::ToClip("TorchFire" + std::to_string(i + 1), turned));
    }
    return loops;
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
        synth::MixInto(
            blow,
            Burst(random, random.Range(2000.0f, 6000.0f), 2.5f, random.Range(0.0008f, 0.003f)),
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
    thump(75.0f, 42.0f, 0.045f, 1.0f, 0.0f);                            // lub
    thump(95.0f, 50.0f, 0.035f, 0.7f, std::min(0.3f, period * 0.35f));  // dub
    beat.resize(synth::SampleCount(period));
    synth::Saturate(beat, 2.0f);  // some harmonics, so small speakers carry it
    synth::LowPass(beat, 900.0f);
    synth::FadeEdges(beat, 0.002f);
    synth::Normalize(beat, 0.95f);
    return synth::ToClip("Heartbeat", beat);
}

namespace {

// A sine partial that dies away: one mode of a struck piece of metal or wood.
Signal Partial(float frequency, float decaySeconds, float seconds) {
    Signal tone = synth::Tone(synth::Wave::Sine, frequency, seconds);
    synth::Apply(tone, synth::ExponentialEnvelope(decaySeconds, seconds));
    return tone;
}

// A curve from one level to another over the signal's length, eased at both ends.
Signal Ramp(float from, float to, float seconds, float shape = 1.0f) {
    Signal curve(synth::SampleCount(seconds));
    for (size_t i = 0; i < curve.size(); ++i) {
        const float t =
            std::pow(static_cast<float>(i) / std::max<size_t>(1, curve.size() - 1), shape);
        curve[i] = from + (to - from) * t;
    }
    return curve;
}

// A relay's clack: a sharp tick, a short metallic ring and the thunk of the armature.
Signal Clack(Random& random, float level) {
    constexpr float kLength = 0.12f;
    Signal clack(synth::SampleCount(kLength), 0.0f);
    synth::MixInto(clack, Burst(random, random.Range(3500.0f, 4500.0f), 1.0f, 0.0005f), level);
    const float ring = random.Range(2100.0f, 2400.0f);
    synth::MixInto(clack, Partial(ring, 0.012f, kLength), 0.3f * level);
    synth::MixInto(clack, Partial(ring * 2.76f, 0.006f, kLength), 0.15f * level);
    synth::MixInto(clack, Partial(random.Range(130.0f, 160.0f), 0.025f, kLength), 0.45f * level);
    synth::MixInto(clack, Burst(random, 900.0f, 1.5f, 0.004f), 0.35f * level,
                   synth::SampleCount(0.002f));
    return clack;
}

}  // namespace

std::shared_ptr<AudioClip> FireExtinguish(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 1.8f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);

    // The puff of the flame collapsing.
    Signal puff = synth::BrownNoise(random, 0.3f);
    synth::LowPass(puff, 260.0f);
    synth::Normalize(puff);
    synth::Apply(puff, synth::AdsrEnvelope({0.008f, 0.0f, 1.0f, 0.0f}, 0.3f));
    synth::Apply(puff, synth::ExponentialEnvelope(0.06f, 0.3f));
    synth::MixInto(out, puff, 0.6f);

    // The hiss: bright steam noise whose colour sinks as it dies, wavering as the pitch boils.
    Signal hiss = synth::WhiteNoise(random, kSeconds);
    const Signal fall = Ramp(6500.0f, 2600.0f, kSeconds, 0.6f);
    Signal centre(fall.size());
    const Signal waver = synth::RandomCurve(random, kSeconds, 12.0f, 0.85f, 1.15f);
    for (size_t i = 0; i < centre.size(); ++i) centre[i] = fall[i] * waver[i];
    synth::BandPass(hiss, centre, 0.8f);
    synth::HighPass(hiss, 1500.0f);
    synth::LowPass(hiss, 9000.0f);
    synth::Normalize(hiss);
    Signal hissLevel = synth::AdsrEnvelope({0.03f, 0.15f, 0.75f, 1.0f}, kSeconds);
    synth::Apply(hissLevel, synth::ExponentialEnvelope(0.7f, kSeconds));
    synth::Apply(hissLevel, synth::RandomCurve(random, kSeconds, 9.0f, 0.6f, 1.0f));
    synth::Apply(hiss, hissLevel);
    synth::MixInto(out, hiss, 0.55f);

    // Sizzles and the embers' last ticks, thinning out.
    for (float t = 0.02f; t < kSeconds - 0.1f;
         t += NextGap(random, 40.0f * std::exp(-t / 0.4f) + 3.0f)) {
        const float loudness = std::exp(-t / 0.6f);
        synth::MixInto(
            out, Burst(random, random.Range(2500.0f, 7500.0f), 2.0f, random.Range(0.0004f, 0.002f)),
            random.Range(0.05f, 0.35f) * loudness, synth::SampleCount(t));
    }

    synth::Reverb(out, 0.35f, 0.55f, 0.15f);
    synth::FadeEdges(out, 0.002f);
    synth::Normalize(out, 0.9f);
    return synth::ToClip("FireExtinguish", out);
}

std::shared_ptr<AudioClip> FireIgnite(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 1.6f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);

    // The whoosh: air drawn into the flame, its band rising as the pitch catches.
    Signal whoosh = synth::PinkNoise(random, kSeconds);
    Signal centre = Ramp(280.0f, 1900.0f, kSeconds, 0.5f);
    const Signal flutter = synth::RandomCurve(random, kSeconds, 14.0f, 0.8f, 1.2f);
    for (size_t i = 0; i < centre.size(); ++i) centre[i] *= flutter[i];
    synth::BandPass(whoosh, centre, 1.1f);
    synth::Normalize(whoosh);
    synth::Apply(whoosh, synth::AdsrEnvelope({0.18f, 0.35f, 0.35f, 0.9f}, kSeconds));
    synth::MixInto(out, whoosh, 0.8f);

    // The roar of the new flame swelling in under it.
    Signal roar = synth::BrownNoise(random, kSeconds);
    synth::LowPass(roar, 380.0f);
    synth::HighPass(roar, 45.0f);
    synth::Normalize(roar);
    Signal roarLevel = synth::AdsrEnvelope({0.35f, 0.4f, 0.6f, 0.6f}, kSeconds);
    synth::Apply(roarLevel, synth::RandomCurve(random, kSeconds, 6.0f, 0.6f, 1.0f));
    synth::Apply(roar, roarLevel);
    synth::MixInto(out, roar, 0.55f);

    // The first crackles as the pitch spits.
    for (float t = 0.12f; t < kSeconds - 0.2f; t += NextGap(random, 22.0f)) {
        synth::MixInto(out,
                       Burst(random, random.Range(1500.0f, 6000.0f), random.Range(1.0f, 2.5f),
                             random.Range(0.0006f, 0.004f)),
                       random.Range(0.08f, 0.45f) * std::pow(random.Value(), 1.5f),
                       synth::SampleCount(t));
    }

    synth::Reverb(out, 0.3f, 0.6f, 0.14f);
    synth::FadeEdges(out, 0.003f);
    synth::Saturate(out, 1.3f);
    synth::Normalize(out, 0.9f);
    return synth::ToClip("FireIgnite", out);
}

std::shared_ptr<AudioClip> GustHowl(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 9.0f;
    // How hard it blows: in fast, then held with flurries, easing only near the end.
    Signal strength = synth::AdsrEnvelope({0.6f, 0.8f, 0.8f, 2.0f}, kSeconds);
    synth::Apply(strength, synth::RandomCurve(random, kSeconds, 1.8f, 0.65f, 1.0f));
    for (float& s : strength) s = 0.15f + 0.85f * s;

    // The rush: wide pink noise whose band opens as the gust strengthens.
    Signal rush = synth::PinkNoise(random, kSeconds);
    Signal rushCentre(strength.size());
    for (size_t i = 0; i < strength.size(); ++i) rushCentre[i] = 300.0f + 700.0f * strength[i];
    synth::BandPass(rush, rushCentre, 0.7f);
    synth::Normalize(rush);
    synth::Apply(rush, strength);

    // The howl: two narrow resonances a fifth apart, gliding with the strength.
    const Signal glide = synth::RandomCurve(random, kSeconds, 0.5f, 0.9f, 1.12f);
    Signal howl(strength.size(), 0.0f);
    for (const float ratio : {1.0f, 1.5f}) {
        Signal voice = synth::PinkNoise(random, kSeconds);
        Signal pitch(strength.size());
        for (size_t i = 0; i < pitch.size(); ++i)
            pitch[i] = ratio * (330.0f + 180.0f * strength[i]) * glide[i];
        synth::BandPass(voice, pitch, 18.0f);
        synth::BandPass(voice, pitch, 9.0f);
        synth::Normalize(voice);
        synth::MixInto(howl, voice, ratio == 1.0f ? 1.0f : 0.45f);
    }
    for (size_t i = 0; i < howl.size(); ++i) howl[i] *= std::max(0.0f, strength[i] - 0.25f) * 1.3f;

    // A hiss on the rock edges and a low rumble down the shaft.
    Signal edge = synth::WhiteNoise(random, kSeconds);
    synth::HighPass(edge, 2500.0f);
    synth::LowPass(edge, 7000.0f);
    synth::Normalize(edge);
    Signal rumble = synth::BrownNoise(random, kSeconds);
    synth::LowPass(rumble, 110.0f);
    synth::HighPass(rumble, 25.0f);
    synth::Normalize(rumble);
    for (size_t i = 0; i < edge.size(); ++i) {
        edge[i] *= strength[i] * strength[i];
        rumble[i] *= 0.5f + 0.5f * strength[i];
    }

    Signal gust(strength.size(), 0.0f);
    synth::MixInto(gust, rush, 0.6f);
    synth::MixInto(gust, howl, 0.55f);
    synth::MixInto(gust, edge, 0.07f);
    synth::MixInto(gust, rumble, 0.2f);
    synth::Echo(gust, 0.11f, 0.3f, 0.18f);
    gust.resize(synth::SampleCount(kSeconds));
    synth::FadeEdges(gust, 0.05f);
    synth::Normalize(gust, 0.85f);
    return synth::ToClip("GustHowl", gust);
}

std::shared_ptr<AudioClip> FanHumLoop(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 4.0f;
    constexpr float kJoin = 0.5f;  // made this much longer, then folded into a seamless loop
    constexpr float kLength = kSeconds + kJoin;
    constexpr float kBladePass = 72.0f;  // six blades at twelve turns a second
    Signal hum(synth::SampleCount(kLength), 0.0f);

    // The motor: mains-like hum with its harmonics, and a thin whine of the bearings.
    const float harmonics[] = {1.0f, 2.0f, 3.0f, 4.0f, 6.0f};
    const float levels[] = {0.5f, 0.3f, 0.14f, 0.08f, 0.04f};
    for (int i = 0; i < 5; ++i) {
        synth::MixInto(hum, synth::Tone(synth::Wave::Sine, 50.0f * harmonics[i], kLength),
                       levels[i]);
    }
    synth::MixInto(hum, synth::Tone(synth::Wave::Sine, 1150.0f, kLength), 0.025f);

    // The blades chopping the air: a thump at the blade pass, and the duct's rush beating with it.
    Signal chop = synth::Tone(synth::Wave::Triangle, kBladePass, kLength);
    synth::LowPass(chop, 240.0f);
    synth::Normalize(chop);
    synth::MixInto(hum, chop, 0.35f);
    Signal rush = synth::PinkNoise(random, kLength);
    synth::BandPass(rush, 700.0f, 0.6f);
    synth::Normalize(rush);
    const Signal beat = synth::Tone(synth::Wave::Sine, kBladePass, kLength);
    for (size_t i = 0; i < rush.size(); ++i) rush[i] *= 0.75f + 0.25f * beat[i];
    synth::MixInto(hum, rush, 0.45f);

    // A slight rattle of the housing that comes and goes.
    Signal rattle = synth::WhiteNoise(random, kLength);
    synth::BandPass(rattle, 2300.0f, 3.0f);
    synth::Normalize(rattle);
    synth::Apply(rattle, synth::RandomCurve(random, kLength, 3.0f, 0.0f, 1.0f));
    synth::MixInto(hum, rattle, 0.05f);

    synth::MakeLoop(hum, kJoin);
    synth::Saturate(hum, 1.2f);
    synth::Normalize(hum, 0.8f);
    return synth::ToClip("FanHum", hum);
}

std::shared_ptr<AudioClip> FanClick(bool starting, uint64_t seed) {
    Random random(seed + (starting ? 0 : 1));
    constexpr float kSeconds = 0.9f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    synth::MixInto(out, Clack(random, 1.0f));

    // The motor winding up from rest, or down to it.
    const float from = starting ? 20.0f : 60.0f;
    const float to = starting ? 60.0f : 18.0f;
    constexpr float kWind = 0.8f;
    Signal motor(synth::SampleCount(kWind), 0.0f);
    for (const float harmonic : {1.0f, 2.0f, 3.0f}) {
        synth::MixInto(motor,
                       synth::Sweep(synth::Wave::Sine, from * harmonic, to * harmonic, kWind),
                       0.5f / harmonic);
    }
    Signal air = synth::PinkNoise(random, kWind);
    synth::BandPass(air, 600.0f, 0.7f);
    synth::Normalize(air);
    synth::MixInto(motor, air, 0.2f);
    synth::Apply(motor, starting ? Ramp(0.0f, 1.0f, kWind, 0.7f) : Ramp(1.0f, 0.0f, kWind, 0.6f));
    synth::MixInto(out, motor, 0.4f, synth::SampleCount(0.01f));

    out.resize(synth::SampleCount(kSeconds));
    synth::Reverb(out, 0.3f, 0.5f, 0.12f);
    out.resize(synth::SampleCount(kSeconds));
    synth::FadeEdges(out, 0.01f);
    synth::Normalize(out, 0.9f);
    return synth::ToClip(starting ? "FanStart" : "FanStop", out);
}

std::shared_ptr<AudioClip> OverloadSparks(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 1.4f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);

    // The pop of the breaker.
    Signal pop = synth::WhiteNoise(random, 0.08f);
    synth::LowPass(pop, 5000.0f);
    synth::Normalize(pop);
    synth::Apply(pop, synth::ExponentialEnvelope(0.01f, 0.08f));
    synth::MixInto(out, pop, 0.4f);
    synth::MixInto(out, Partial(90.0f, 0.03f, 0.15f), 0.15f);

    // Arcing: bursts of crackle, each a dense run of very short wide clicks, with a buzz in it.
    const Signal buzzLevel = [&] {
        Signal level(out.size(), 0.0f);
        for (float t = 0.03f; t < kSeconds - 0.15f;) {
            const float burst = random.Range(0.03f, 0.16f) * std::exp(-t / 0.8f) + 0.02f;
            const float loudness = std::exp(-t / 0.5f) * random.Range(0.5f, 1.0f);
            const size_t from = static_cast<size_t>(synth::SampleCount(t));
            const size_t to =
                std::min(level.size(), from + static_cast<size_t>(synth::SampleCount(burst)));
            for (size_t i = from; i < to; ++i) level[i] = loudness;
            for (float c = t; c < t + burst; c += NextGap(random, 1500.0f)) {
                synth::MixInto(out,
                               Burst(random, random.Range(1500.0f, 9000.0f), 0.6f,
                                     random.Range(0.00015f, 0.0008f)),
                               random.Range(0.2f, 0.8f) * loudness, synth::SampleCount(c));
            }
            t += burst + random.Range(0.02f, 0.15f) * (1.0f + t);
        }
        synth::LowPass(level, 200.0f);  // no clicks where the buzz starts and stops
        return level;
    }();
    Signal buzz = synth::Tone(synth::Wave::Square, 100.0f, kSeconds);
    synth::MixInto(buzz, synth::Tone(synth::Wave::Saw, 150.0f, kSeconds), 0.4f);
    synth::LowPass(buzz, 3000.0f);
    synth::Apply(buzz, buzzLevel);
    synth::MixInto(out, buzz, 0.08f);

    out.resize(synth::SampleCount(kSeconds));
    synth::Reverb(out, 0.4f, 0.5f, 0.15f);
    out.resize(synth::SampleCount(kSeconds));
    synth::FadeEdges(out, 0.004f);
    synth::Normalize(out, 0.92f);
    return synth::ToClip("OverloadSparks", out);
}

std::shared_ptr<AudioClip> EngineCrankLoop(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 2.0f;  // two turns of the crank
    constexpr int kTeeth = 24;        // pawl clicks in those two turns
    constexpr float kJoin = 0.3f;     // the grind is made this much longer and folded into a loop
    const size_t loop = static_cast<size_t>(synth::SampleCount(kSeconds));
    Signal crank(loop, 0.0f);

    // The pawl over each tooth: a tick and the ratchet wheel's ring, louder on the down stroke.
    // The teeth go round: a click early enough to fall before the start rings at the end, and a
    // ring that runs past the end goes on at the start.
    for (int tooth = 0; tooth < kTeeth; ++tooth) {
        const float t = kSeconds * (tooth + random.Range(-0.08f, 0.08f)) / kTeeth;
        const float stroke = 0.7f + 0.3f * std::sin(6.2831853f * t / (kSeconds / 2.0f));
        Signal click = Burst(random, random.Range(3000.0f, 4200.0f), 1.2f, 0.0006f);
        const float ring = random.Range(1750.0f, 1850.0f);
        synth::MixInto(click, Partial(ring, 0.02f, 0.1f), 0.22f);
        synth::MixInto(click, Partial(ring * 2.63f, 0.01f, 0.1f), 0.1f);
        const int at = synth::SampleCount(t < 0.0f ? t + kSeconds : t);
        synth::MixInto(crank, click, stroke, at);
    }
    synth::WrapTail(crank, loop);

    // The gears grinding under load and the handle's creak, following the stroke. The stroke
    // and the teeth's buzz repeat within the loop by themselves; only the grind's noise needs
    // folding.
    Signal grind = synth::BrownNoise(random, kSeconds + kJoin);
    synth::BandPass(grind, 320.0f, 1.5f);
    synth::Normalize(grind);
    synth::MakeLoop(grind, kJoin);
    grind.resize(loop, 0.0f);
    const Signal stroke = synth::Tone(synth::Wave::Sine, 1.0f, kSeconds);
    for (size_t i = 0; i < loop; ++i) grind[i] *= 0.55f + 0.45f * stroke[i];
    synth::MixInto(crank, grind, 0.3f);
    Signal teeth = synth::Tone(synth::Wave::Saw, kTeeth * 4.0f / kSeconds, 2.0f * kSeconds);
    synth::LowPass(teeth, 500.0f);
    teeth.erase(teeth.begin(),
                teeth.end() - static_cast<std::ptrdiff_t>(loop));  // the filter settled
    synth::Normalize(teeth);
    synth::MixInto(crank, teeth, 0.06f);

    synth::Reverb(crank, 0.35f, 0.5f, 0.15f);
    synth::WrapTail(crank, loop);
    synth::Normalize(crank, 0.85f);
    return synth::ToClip("EngineCrank", crank);
}

std::shared_ptr<AudioClip> EngineWhineLoop(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 3.0f;
    Signal whine(synth::SampleCount(kSeconds + 0.4f), 0.0f);

    // The dynamo's whine, wavering slightly as the load changes, with its harmonics.
    const Signal waver = synth::RandomCurve(random, kSeconds + 0.4f, 4.0f, 0.985f, 1.015f);
    for (const float harmonic : {1.0f, 2.0f, 3.0f, 5.0f}) {
        Signal pitch(waver.size());
        for (size_t i = 0; i < pitch.size(); ++i) pitch[i] = 440.0f * harmonic * waver[i];
        synth::MixInto(whine, synth::Oscillate(synth::Wave::Sine, pitch),
                       0.45f / (harmonic * harmonic) + 0.03f);
    }
    // The commutator's buzz and the casing's hum under it.
    Signal buzz = synth::Oscillate(synth::Wave::Saw, [&] {
        Signal pitch(waver.size());
        for (size_t i = 0; i < pitch.size(); ++i) pitch[i] = 110.0f * waver[i];
        return pitch;
    }());
    synth::LowPass(buzz, 1200.0f);
    synth::Apply(buzz, synth::RandomCurve(random, kSeconds + 0.4f, 7.0f, 0.5f, 1.0f));
    synth::MixInto(whine, buzz, 0.16f);
    Signal brush = synth::WhiteNoise(random, kSeconds + 0.4f);
    synth::BandPass(brush, 5200.0f, 1.5f);
    synth::Normalize(brush);
    synth::MixInto(whine, brush, 0.03f);

    synth::MakeLoop(whine, 0.4f);
    synth::Saturate(whine, 1.4f);
    synth::Normalize(whine, 0.8f);
    return synth::ToClip("EngineWhine", whine);
}

std::shared_ptr<AudioClip> TypingClick(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 0.14f;
    Signal key(synth::SampleCount(kSeconds), 0.0f);
    // The key going down, the type bar striking the platen a moment later, the body's knock.
    synth::MixInto(key, Burst(random, random.Range(4500.0f, 6000.0f), 1.5f, 0.0005f), 0.5f);
    const int strike = synth::SampleCount(random.Range(0.012f, 0.02f));
    synth::MixInto(key, Burst(random, random.Range(1800.0f, 2600.0f), 1.2f, 0.0025f), 1.0f, strike);
    synth::MixInto(key, Partial(random.Range(2900.0f, 3300.0f), 0.006f, 0.06f), 0.15f, strike);
    synth::MixInto(key, Partial(random.Range(180.0f, 230.0f), 0.018f, 0.08f), 0.4f, strike);
    key.resize(synth::SampleCount(kSeconds));
    synth::Reverb(key, 0.2f, 0.6f, 0.08f);
    key.resize(synth::SampleCount(kSeconds));
    synth::FadeEdges(key, 0.002f);
    synth::Normalize(key, 0.9f);
    return synth::ToClip("TypingClick", key);
}

}  // namespace gk::content
