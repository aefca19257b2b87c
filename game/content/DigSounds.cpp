#include "game/content/DigSounds.h"

#include <cmath>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

using synth::Signal;

// A short burst of band-passed noise dying away: a chip, a grain, a click.
Signal Grain(Random& random, float centreHz, float q, float decaySeconds) {
    const float length = decaySeconds * 6.0f;
    Signal grain = synth::WhiteNoise(random, length);
    synth::BandPass(grain, centreHz, q);
    synth::Normalize(grain);
    synth::Apply(grain, synth::ExponentialEnvelope(decaySeconds, length));
    return grain;
}

// Inharmonic partials of struck metal, the high ones dying first.
void Ring(Signal& into, Random& random, float baseHz, const float (&ratios)[5],
          const float (&levels)[5], float decay, float seconds, float gain, int at = 0) {
    for (int i = 0; i < 5; ++i) {
        Signal partial = synth::Tone(synth::Wave::Sine,
                                     baseHz * ratios[i] * random.Range(0.997f, 1.003f), seconds);
        synth::Apply(partial, synth::ExponentialEnvelope(decay / (1.0f + i * 0.6f), seconds));
        synth::MixInto(into, partial, levels[i] * gain, at);
    }
}

// Pieces landing one after another over a span: thuds low in the rock, clicks of small chips.
void Patter(Signal& into, Random& random, int count, float from, float to, float lowHz,
            float highHz, float gain) {
    for (int i = 0; i < count; ++i) {
        const int at = synth::SampleCount(random.Range(from, to));
        const float pitch = random.Range(lowHz, highHz);
        synth::MixInto(into, Grain(random, pitch, 1.6f, random.Range(0.004f, 0.02f)),
                       gain * random.Range(0.3f, 1.0f), at);
    }
}

}  // namespace

std::vector<std::shared_ptr<AudioClip>> IronOnStoneBlows(int count, uint64_t seed) {
    std::vector<std::shared_ptr<AudioClip>> blows;
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<AudioClip> blow = PickaxeOnStone(seed + static_cast<uint64_t>(i) * 0x9E37);
        blow->name = "IronOnStone" + std::to_string(i + 1);
        blows.push_back(std::move(blow));
    }
    return blows;
}

std::shared_ptr<AudioClip> StoneCrumble(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 1.9f;
    Signal sound(synth::SampleCount(kSeconds), 0.0f);

    // The crack running through the block.
    Signal crack = synth::WhiteNoise(random, 0.06f);
    synth::BandPass(crack, 1800.0f, 0.8f);
    synth::Normalize(crack);
    synth::Apply(crack, synth::ExponentialEnvelope(0.012f, 0.06f));
    synth::MixInto(sound, crack, 0.9f);

    // The body of it coming apart: a low rumble that swells and settles.
    Signal rumble = synth::BrownNoise(random, 1.2f);
    synth::LowPass(rumble, 260.0f);
    synth::HighPass(rumble, 35.0f);
    synth::Normalize(rumble);
    synth::Apply(rumble, synth::AdsrEnvelope({0.03f, 0.25f, 0.45f, 0.8f}, 1.2f));
    synth::MixInto(sound, rumble, 0.8f, synth::SampleCount(0.01f));

    // Grinding of stone on stone as the pieces part.
    Signal grind = synth::PinkNoise(random, 0.7f);
    synth::BandPass(grind, 700.0f, 0.9f);
    synth::Normalize(grind);
    synth::Apply(grind, synth::RandomCurve(random, 0.7f, 18.0f, 0.1f, 1.0f));
    synth::Apply(grind, synth::AdsrEnvelope({0.02f, 0.2f, 0.4f, 0.4f}, 0.7f));
    synth::MixInto(sound, grind, 0.35f, synth::SampleCount(0.02f));

    // The pieces landing, then grit trickling after them.
    Patter(sound, random, 14, 0.08f, 0.7f, 180.0f, 900.0f, 0.55f);
    Patter(sound, random, 40, 0.2f, 1.5f, 2500.0f, 7000.0f, 0.12f);

    synth::Reverb(sound, 0.6f, 0.5f, 0.25f);
    synth::FadeEdges(sound, 0.002f);
    synth::Normalize(sound, 0.95f);
    return synth::ToClip("StoneCrumble", sound);
}

std::shared_ptr<AudioClip> IronClang(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 1.6f;
    Signal sound(synth::SampleCount(kSeconds), 0.0f);

    // The point meeting rock it cannot bite.
    Signal click = synth::WhiteNoise(random, 0.008f);
    synth::HighPass(click, 2500.0f);
    synth::Apply(click, synth::ExponentialEnvelope(0.0006f, 0.008f));
    synth::MixInto(sound, click, 1.0f);

    // The pick ringing: a lower, longer ring than a blow into stone, and its echo in the head.
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f, 13.3f};
    const float levels[] = {0.6f, 0.45f, 0.3f, 0.16f, 0.08f};
    Ring(sound, random, random.Range(880.0f, 960.0f), ratios, levels, 0.55f, kSeconds, 1.0f);
    const float beat[] = {1.0f, 1.5f, 2.1f, 3.3f, 4.7f};
    Ring(sound, random, random.Range(2300.0f, 2500.0f), beat, levels, 0.12f, kSeconds, 0.35f);

    // The point skidding off.
    Signal scrape = synth::WhiteNoise(random, 0.12f);
    synth::BandPass(scrape, 4200.0f, 2.0f);
    synth::Normalize(scrape);
    synth::Apply(scrape, synth::RandomCurve(random, 0.12f, 60.0f, 0.2f, 1.0f));
    synth::Apply(scrape, synth::ExponentialEnvelope(0.04f, 0.12f));
    synth::MixInto(sound, scrape, 0.25f, synth::SampleCount(0.006f));

    synth::Apply(sound, synth::AdsrEnvelope({0.0f, 0.0f, 1.0f, 0.5f}, kSeconds));
    synth::Reverb(sound, 0.55f, 0.35f, 0.25f);
    synth::FadeEdges(sound, 0.001f);
    synth::Normalize(sound, 0.95f);
    return synth::ToClip("IronClang", sound);
}

std::shared_ptr<AudioClip> ClockTick(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 0.12f;
    Signal sound(synth::SampleCount(kSeconds), 0.0f);
    synth::MixInto(sound, Grain(random, 3200.0f, 3.0f, 0.0012f), 1.0f);
    synth::MixInto(sound, Grain(random, 5200.0f, 4.0f, 0.0008f), 0.5f, synth::SampleCount(0.004f));
    const float ratios[] = {1.0f, 2.3f, 3.7f, 5.1f, 6.9f};
    const float levels[] = {0.2f, 0.12f, 0.08f, 0.05f, 0.03f};
    Ring(sound, random, 2100.0f, ratios, levels, 0.02f, kSeconds, 1.0f);
    synth::FadeEdges(sound, 0.001f);
    synth::Normalize(sound, 0.9f);
    return synth::ToClip("ClockTick", sound);
}

std::shared_ptr<AudioClip> Blast(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 5.5f;
    Signal sound(synth::SampleCount(kSeconds), 0.0f);

    // The crack of the charge.
    Signal crack = synth::WhiteNoise(random, 0.05f);
    synth::Apply(crack, synth::ExponentialEnvelope(0.008f, 0.05f));
    synth::MixInto(sound, crack, 1.0f);

    // The boom: a thump falling in pitch under a roar of air.
    Signal thump = synth::Sweep(synth::Wave::Sine, 95.0f, 28.0f, 1.6f);
    synth::Apply(thump, synth::ExponentialEnvelope(0.45f, 1.6f));
    synth::MixInto(sound, thump, 1.0f);
    Signal roar = synth::BrownNoise(random, 3.0f);
    synth::LowPass(roar, 500.0f);
    synth::Normalize(roar);
    synth::Apply(roar, synth::AdsrEnvelope({0.01f, 0.4f, 0.5f, 2.2f}, 3.0f));
    synth::MixInto(sound, roar, 0.9f);
    Signal blastNoise = synth::WhiteNoise(random, 0.9f);
    synth::LowPass(blastNoise, 2500.0f);
    synth::Normalize(blastNoise);
    synth::Apply(blastNoise, synth::ExponentialEnvelope(0.15f, 0.9f));
    synth::MixInto(sound, blastNoise, 0.5f);

    // Rock coming down after it: a rumble and rocks landing, thinning out.
    Signal fall = synth::BrownNoise(random, 4.5f);
    synth::LowPass(fall, 220.0f);
    synth::Normalize(fall);
    synth::Apply(fall, synth::AdsrEnvelope({0.4f, 0.8f, 0.5f, 3.0f}, 4.5f));
    synth::MixInto(sound, fall, 0.45f, synth::SampleCount(0.3f));
    Patter(sound, random, 60, 0.3f, 4.8f, 150.0f, 1200.0f, 0.35f);
    Patter(sound, random, 80, 0.5f, 5.2f, 2500.0f, 6500.0f, 0.1f);

    synth::Saturate(sound, 1.6f);  // the close blast overdrives the ear
    synth::Reverb(sound, 0.85f, 0.6f, 0.35f);
    synth::FadeEdges(sound, 0.003f);
    synth::Normalize(sound, 0.97f);
    return synth::ToClip("Blast", sound);
}

}  // namespace gk::content
