/*
 * Builds sound effects from seeded noise and tones and keeps one finished set for the whole run.
 * Each public builder seeds its own Random, adds layer after layer into a single buffer, then
 * treats the mix as a whole before making a clip of it. The layers draw from that one generator in
 * turn, so adding, dropping or moving a draw changes the layers after it. CaveInAssets::Get runs
 * the builders as separate jobs, which works because none touches another's generator or buffer.
 */
#include "game/content/CaveInSounds.h"

#include <cmath>
#include <numbers>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"
#include "engine/core/Work.h"
#include "game/content/SoundParts.h"
#include "game/content/VoiceParts.h"

namespace gk::content {
namespace {

using synth::Signal;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A blow with no ring of its own: a falling thump and a burst of low noise.
Signal Thump(Random& random, float fromHz, float toHz, float seconds, float decay) {
    Signal thump = synth::Sweep(synth::Wave::Sine, fromHz, toHz, seconds);
    Signal body = synth::BrownNoise(random, seconds);
    synth::LowPass(body, 180.0f);
    // Levelled after the filter, so the 0.7 below keeps its weight however much of the noise the
    // 180 Hz cut took away.
    synth::Normalize(body);
    synth::MixInto(thump, body, 0.7f);
    synth::Apply(thump, synth::ExponentialEnvelope(decay, seconds));
    return thump;
}

// The high whine in the ears after a blow: two close tones beating, wavering.
Signal Ringing(Random& random, float hz, float seconds) {
    Signal ring = synth::Oscillate(synth::Wave::Sine,
                                   Unsteady(random, Constant(hz, seconds), 0.4f, 0.004f, 0.003f));
    // The second tone lies 1.3% higher: at 5200 Hz that is 5267.6 Hz, so the pair beats about 68
    // times a second, give or take the wavering of the first.
    synth::MixInto(ring, synth::Tone(synth::Wave::Sine, hz * 1.013f, seconds), 0.6f);
    synth::Normalize(ring);
    return ring;
}

}  // namespace

std::shared_ptr<AudioClip> StoneOnSkull(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 3.2f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    synth::MixInto(out, Thump(random, 95.0f, 32.0f, 1.4f, 0.22f), 1.0f);
    // Bone and stone: a short crunch of broken noise.
    Signal crunch = synth::WhiteNoise(random, 0.25f);
    synth::BandPass(crunch, 1400.0f, 1.2f);
    synth::Normalize(crunch);
    synth::Apply(crunch, Rasp(random, 0.25f, 160.0f, 0.1f));
    synth::Apply(crunch, synth::ExponentialEnvelope(0.05f, 0.25f));
    synth::MixInto(out, crunch, 0.55f, synth::SampleCount(0.008f));
    // Grit pattering down after it, thinning out.
    for (float t = 0.06f; t < 1.6f; t += NextGap(random, 40.0f * std::exp(-t / 0.4f) + 3.0f)) {
        // The figure given to NextGap falls from about 37 at 0.06 s to under 4 at 1.6 s, and the
        // added 3 keeps it well above zero. Loudness falls with exp(-t / 0.8), so late grit is
        // quieter as well as sparser.
        synth::MixInto(
            out, Burst(random, random.Range(900.0f, 3500.0f), 2.0f, random.Range(0.002f, 0.008f)),
            random.Range(0.05f, 0.25f) * std::exp(-t / 0.8f), synth::SampleCount(t));
    }
    // Heard from inside the head: the highs gone.
    synth::LowPass(out, 2600.0f);
    synth::Saturate(out, 2.0f);
    // At 5200 Hz the ring lies an octave above the 2600 Hz cut, so it joins only after the
    // low-pass; mixed in earlier, most of it would be filtered out. It also misses the saturation.
    Signal ring = Ringing(random, 5200.0f, 2.8f);
    synth::Apply(ring, synth::AdsrEnvelope({0.25f, 0.4f, 0.6f, 1.6f}, 2.8f));
    synth::MixInto(out, ring, 0.07f, synth::SampleCount(0.15f));
    out.resize(synth::SampleCount(kSeconds));
    synth::Reverb(out, 0.35f, 0.7f, 0.15f);
    Finish(out, 0.95f);
    return synth::ToClip("StoneOnSkull", out);
}

std::shared_ptr<AudioClip> Concussion(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 8.0f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // The ringing, swelling and ebbing.
    Signal ring = Ringing(random, 6100.0f, kSeconds);
    synth::Apply(ring, Glide({{0.0f, 0.0f},
                              {0.8f, 1.0f},
                              {2.5f, 0.5f},
                              {4.0f, 0.9f},
                              {6.0f, 0.35f},
                              {kSeconds, 0.0f}},
                             kSeconds));
    synth::MixInto(out, ring, 0.06f);
    // The heart, slow and heavy, as the blood in the ears hears it.
    for (float t = 0.4f; t < kSeconds - 0.5f; t += random.Range(1.02f, 1.12f)) {
        // One heartbeat is two thumps 0.28 s apart, the second lower and softer. Beats come every
        // 1.02 to 1.12 s, some 54 to 59 a minute.
        const int at = synth::SampleCount(t);
        synth::MixInto(out, Thump(random, 62.0f, 38.0f, 0.3f, 0.07f), 0.75f, at);
        synth::MixInto(out, Thump(random, 55.0f, 35.0f, 0.3f, 0.06f), 0.5f,
                       at + synth::SampleCount(0.28f));
    }
    // Water somewhere, dripping into a pool.
    for (float t = 0.9f; t < kSeconds - 0.3f; t += random.Range(1.3f, 2.4f)) {
        Signal drip = synth::Sweep(synth::Wave::Sine, random.Range(1400.0f, 1900.0f),
                                   random.Range(2500.0f, 3200.0f), 0.06f);
        synth::Apply(drip, synth::ExponentialEnvelope(0.015f, 0.06f));
        synth::MixInto(out, drip, 0.08f, synth::SampleCount(t));
    }
    // And close, in the dark, something breathing.
    constexpr float kBreath = 1.6f;
    for (float t : {2.6f, 4.8f}) {
        Signal air = synth::WhiteNoise(random, kBreath);
        // The centre of the band slides down over the breath, so the sound sinks as it goes. The
        // first breath ends at 4.2 s, 0.6 s before the second starts.
        synth::BandPass(air, Glide({{0.0f, 480.0f}, {kBreath, 320.0f}}, kBreath), 1.0f);
        Between(air, 90.0f, 2500.0f);
        synth::Normalize(air);
        synth::Apply(air, Rasp(random, kBreath, 22.0f, 0.45f));
        synth::Apply(air, synth::AdsrEnvelope({0.2f, 0.4f, 0.6f, 0.8f}, kBreath));
        synth::MixInto(out, air, 0.22f, synth::SampleCount(t));
    }
    synth::LowPass(out, 9000.0f);
    synth::Reverb(out, 0.55f, 0.6f, 0.25f);
    // Cut after the reverb, where the other clips fix their length before it: any tail past 8 s is
    // dropped here.
    out.resize(synth::SampleCount(kSeconds));
    Finish(out, 0.7f);
    return synth::ToClip("Concussion", out);
}

std::shared_ptr<AudioClip> GruskRoar(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 2.2f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    const Signal pitch = Unsteady(
        random, Glide({{0.0f, 58.0f}, {0.35f, 86.0f}, {1.2f, 78.0f}, {kSeconds, 60.0f}}, kSeconds),
        7.0f, 0.04f, 0.1f);
    // The two lower formants open up over the first 0.4 s and then close part of the way; the
    // third stays at 2400 Hz.
    const Formants throat{Glide({{0.0f, 380.0f}, {0.4f, 700.0f}, {kSeconds, 520.0f}}, kSeconds),
                          Glide({{0.0f, 800.0f}, {0.4f, 1200.0f}, {kSeconds, 950.0f}}, kSeconds),
                          Constant(2400.0f, kSeconds)};
    Signal roar = Voice(random, pitch, throat, 0.3f);
    // A copy of the pitch after its wavering, so voice and chest waver together. Halving gives the
    // octave below: an 86 Hz peak becomes 43 Hz.
    Signal half = pitch;
    for (float& p : half) p *= 0.5f;
    Signal chest = synth::Oscillate(synth::Wave::Saw, half);
    synth::LowPass(chest, 260.0f);
    synth::Normalize(chest);
    synth::MixInto(roar, chest, 0.7f);
    synth::Apply(roar, Rasp(random, kSeconds, 38.0f, 0.35f));
    synth::Apply(roar, synth::AdsrEnvelope({0.06f, 0.3f, 0.85f, 0.8f}, kSeconds));
    synth::MixInto(out, roar, 1.0f);
    // It tears up into a shriek as it comes.
    Signal scream = Shriek(random, {{0.0f, 420.0f}, {0.3f, 980.0f}, {1.1f, 860.0f}}, 1.4f);
    synth::Apply(scream, synth::AdsrEnvelope({0.12f, 0.3f, 0.6f, 0.8f}, 1.4f));
    synth::MixInto(out, scream, 0.6f, synth::SampleCount(0.25f));
    // Wet: spit and slaver in the throat.
    Signal wet = synth::WhiteNoise(random, kSeconds);
    synth::BandPass(wet, 2600.0f, 1.5f);
    synth::Normalize(wet);
    synth::Apply(wet, Rasp(random, kSeconds, 70.0f, 0.0f));
    synth::Apply(wet, synth::AdsrEnvelope({0.1f, 0.3f, 0.5f, 0.6f}, kSeconds));
    synth::MixInto(out, wet, 0.15f);
    out.resize(synth::SampleCount(kSeconds));
    synth::Saturate(out, 2.8f);
    // Saturation adds overtones, so the low-pass follows it here and trims what rises above 5000
    // Hz.
    synth::LowPass(out, 5000.0f);
    synth::Reverb(out, 0.45f, 0.5f, 0.2f);
    Finish(out, 0.95f);
    return synth::ToClip("GruskRoar", out);
}

std::shared_ptr<AudioClip> RoofComingDown(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 5.5f;
    Signal out(synth::SampleCount(kSeconds), 0.0f);
    // The rock groaning under its load.
    Signal groan = synth::BrownNoise(random, 1.2f);
    synth::BandPass(groan, Glide({{0.0f, 90.0f}, {1.2f, 140.0f}}, 1.2f), 4.0f);
    synth::Normalize(groan);
    synth::Apply(groan, synth::AdsrEnvelope({0.6f, 0.2f, 0.8f, 0.3f}, 1.2f));
    synth::MixInto(out, groan, 0.5f);
    // The crack, and the roof coming down: a rumble that swells and rolls on.
    Signal crack = synth::WhiteNoise(random, 0.3f);
    synth::HighPass(crack, 800.0f);
    synth::Normalize(crack);
    synth::Apply(crack, synth::ExponentialEnvelope(0.03f, 0.3f));
    // Shared by the crack and the rumble so that they start on the same sample, while the groan
    // still has 0.3 s to run. The rumble's 4.5 s then end at 5.4 s, just inside the clip.
    const int fall = synth::SampleCount(0.9f);
    synth::MixInto(out, crack, 0.6f, fall);
    Signal rumble = synth::BrownNoise(random, 4.5f);
    synth::LowPass(rumble, 220.0f);
    synth::Normalize(rumble);
    synth::Apply(rumble, Glide({{0.0f, 0.0f}, {0.3f, 1.0f}, {2.0f, 0.8f}, {4.5f, 0.0f}}, 4.5f));
    synth::MixInto(out, rumble, 1.0f, fall);
    for (int i = 0; i < 5; ++i) {
        const float at = 0.9f + random.Range(0.1f, 2.2f);
        synth::MixInto(out, Thump(random, 70.0f, 30.0f, 0.8f, 0.15f), random.Range(0.5f, 0.9f),
                       synth::SampleCount(at));
    }
    // Stones by the hundred, bouncing off each other.
    for (float t = 1.0f; t < kSeconds - 0.4f;
         t += NextGap(random, 80.0f * std::exp(-(t - 1.0f) / 1.4f) + 4.0f)) {
        // The figure for the gaps falls from 84 at 1 s to about 8 near 5.1 s, and the fading
        // factor from 1 to about 0.13.
        synth::MixInto(
            out, Burst(random, random.Range(300.0f, 3000.0f), 1.6f, random.Range(0.003f, 0.015f)),
            random.Range(0.1f, 0.4f) * std::exp(-(t - 1.0f) / 2.0f), synth::SampleCount(t));
    }
    // A pulse in the low end, as the load shifts.
    for (size_t i = 0; i < out.size(); ++i) {
        // The gain swings between 0.70 and 1.00 three times a second, so it never raises the peak.
        // It covers everything mixed so far, groan and stones too, but not the reverb, which comes
        // later.
        const float t = static_cast<float>(i) / synth::kSampleRate;
        out[i] *= 0.85f + 0.15f * std::sin(kTwoPi * 3.0f * t);
    }
    out.resize(synth::SampleCount(kSeconds));
    synth::Saturate(out, 1.8f);
    synth::Reverb(out, 0.85f, 0.55f, 0.35f);
    Finish(out, 0.95f);
    return synth::ToClip("RoofComingDown", out);
}

// A static local is built once, even if several threads call at the same moment; the first call
// waits for all five clips and later ones return the same set.
const CaveInAssets& CaveInAssets::Get() {
    static const CaveInAssets made = [] {
        // Each is a pure function of its seed, so they are made side by side.
        auto make = [](auto function) { return StartWork(function); };
        // All five jobs start before the first Get below; waiting on each as it is made would run
        // them one after another. The lambdas let the default seeds apply.
        auto stone = make([] { return StoneOnSkull(); });
        auto concussion = make([] { return Concussion(); });
        auto rumble = make([] { return RoofComingDown(); });
        auto roar0 = make([] { return GruskRoar(); });
        auto roar1 = make([] { return GruskRoar(0x6A05D); });
        CaveInAssets a;
        a.stoneOnSkull = stone.Get();
        a.concussion = concussion.Get();
        a.rumble = rumble.Get();
        a.roars[0] = roar0.Get();
        a.roars[1] = roar1.Get();
        return a;
    }();
    return made;
}

}  // namespace gk::content
