#include "game/content/MenuSounds.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"
#include "engine/core/Work.h"

namespace gk::content {
namespace {

using synth::Signal;

// A note frequency by semitones from A 440.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// A slow swell of a pad voice: two detuned saws, their brightness breathing with the swell.
Signal PadVoice(float hz, float seconds, const Signal& swell) {
    Signal voice(synth::SampleCount(seconds), 0.0f);
    for (float detune : {-0.004f, 0.0045f}) {
        synth::MixInto(voice, synth::Tone(synth::Wave::Saw, hz * (1.0f + detune), seconds), 0.5f);
    }
    synth::LowPass(voice, hz * 3.0f);
    synth::LowPass(voice, hz * 4.0f);
    synth::Apply(voice, swell);
    return voice;
}

// A struck bell far off: inharmonic partials dying away, the high ones first.
Signal Bell(float hz, float seconds) {
    Signal bell(synth::SampleCount(seconds), 0.0f);
    const float ratios[] = {1.0f, 2.0f, 2.76f};
    const float levels[] = {0.55f, 0.28f, 0.17f};
    const float decays[] = {1.8f, 1.1f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        Signal partial = synth::Tone(synth::Wave::Sine, hz * ratios[i], seconds);
        synth::Apply(partial, synth::ExponentialEnvelope(decays[i], seconds));
        synth::MixInto(bell, partial, levels[i]);
    }
    synth::Apply(bell, synth::AdsrEnvelope({0.004f, 0.0f, 1.0f, 0.4f}, seconds));
    return bell;
}

}  // namespace

std::shared_ptr<AudioClip> MenuMusicLoop(uint64_t seed) {
    Random random(seed);
    constexpr float kLoop = 20.0f;
    constexpr float kJoin = 2.0f;
    constexpr float kSeconds = kLoop + kJoin;
    constexpr float kBellSeconds = 4.0f;

    // Every random choice first, in its order, so that a seed gives the same music whatever is
    // made beside it; the voices themselves are then made side by side.
    struct Voice {
        float hz, level;
        Signal swell;
    };
    std::vector<Voice> voices;
    voices.push_back({Note(-19), 0.5f, synth::RandomCurve(random, kSeconds, 0.25f, 0.55f, 1.0f)});
    voices.push_back({Note(-12), 0.22f, synth::RandomCurve(random, kSeconds, 0.25f, 0.55f, 1.0f)});
    // Now and then the minor third creeps in and out.
    Signal colour = synth::RandomCurve(random, kSeconds, 0.12f, 0.0f, 1.0f);
    for (float& level : colour) level = std::max(0.0f, level - 0.5f) * 2.0f;
    voices.push_back({Note(-16), 0.18f, std::move(colour)});
    const Signal lowLevel = synth::RandomCurve(random, kSeconds, 0.15f, 0.2f, 1.0f);
    Signal air = synth::PinkNoise(random, kSeconds);
    const Signal airLevel = synth::RandomCurve(random, kSeconds, 0.3f, 0.3f, 1.0f);
    // A far bell, a few notes of D minor; the last rings on over the loop's join.
    const int melody[] = {-7, -4, -11, -9, -7, -14};  // D4 F4 Bb3 C4 D4 G3
    struct Strike {
        int note;
        float at, level;
    };
    std::vector<Strike> strikes;
    for (float at = random.Range(1.0f, 2.0f); at < kLoop - 1.0f; at += random.Range(3.0f, 6.0f))
        strikes.push_back({melody[strikes.size() % 6], at, random.Range(0.08f, 0.14f)});

    std::vector<Work<Signal>> parts;
    for (const Voice& voice : voices) {
        parts.push_back(StartWork([&voice] {
            Signal pad = PadVoice(voice.hz, kSeconds, voice.swell);
            synth::Scale(pad, voice.level);
            return pad;
        }));
    }
    std::vector<Work<Signal>> bells;
    for (const Strike& strike : strikes)
        bells.push_back(StartWork([&strike] { return Bell(Note(strike.note), kBellSeconds); }));

    // The drone: D and the A above it, the third, and a low D an octave down that comes and goes.
    Signal music(synth::SampleCount(kSeconds), 0.0f);
    for (auto& part : parts) synth::MixInto(music, part.Get());
    Signal low = synth::Tone(synth::Wave::Sine, Note(-31), kSeconds);  // D2
    synth::Apply(low, lowLevel);
    synth::MixInto(music, low, 0.35f);
    // Air in the shaft under it all.
    synth::BandPass(air, 500.0f, 0.7f);
    synth::Normalize(air);
    synth::Apply(air, airLevel);
    synth::MixInto(music, air, 0.03f);
    synth::MakeLoop(music, kJoin);
    for (size_t i = 0; i < strikes.size(); ++i)
        synth::MixInto(music, bells[i].Get(), strikes[i].level, synth::SampleCount(strikes[i].at));

    const size_t loop = static_cast<size_t>(synth::SampleCount(kLoop));
    synth::Reverb(music, 0.85f, 0.5f, 0.35f);
    synth::WrapTail(music, loop);
    synth::Normalize(music, 0.7f);
    return synth::ToClip("MenuMusic", music);
}

std::shared_ptr<AudioClip> CaveInRumble(uint64_t seed) {
    Random random(seed);
    constexpr float kSeconds = 7.0f;
    Signal fall(synth::SampleCount(kSeconds), 0.0f);

    // The rumble rolls in over a second and dies over five.
    Signal rumble = synth::BrownNoise(random, kSeconds);
    synth::LowPass(rumble, 140.0f);
    synth::HighPass(rumble, 22.0f);
    synth::Normalize(rumble);
    Signal swell = synth::AdsrEnvelope({1.2f, 0.8f, 0.7f, 4.5f}, kSeconds);
    synth::Apply(swell, synth::RandomCurve(random, kSeconds, 4.0f, 0.6f, 1.0f));
    synth::Apply(rumble, swell);
    synth::MixInto(fall, rumble, 0.9f);

    // Rock cracking and stones landing, thick at first, then a last few.
    for (float t = 0.3f; t < 5.5f; t += random.Range(0.02f, 0.05f) + t * t * 0.02f) {
        Signal stone = synth::WhiteNoise(random, 0.25f);
        synth::BandPass(stone, random.Range(300.0f, 2400.0f), random.Range(0.8f, 2.0f));
        synth::Normalize(stone);
        synth::Apply(stone, synth::ExponentialEnvelope(random.Range(0.01f, 0.05f), 0.25f));
        synth::MixInto(fall, stone, random.Range(0.05f, 0.3f) / (1.0f + t * 0.5f),
                       synth::SampleCount(t));
    }
    // The dust, a dry hiss settling.
    Signal dust = synth::PinkNoise(random, kSeconds);
    synth::HighPass(dust, 2000.0f);
    synth::Normalize(dust);
    synth::Apply(dust, synth::AdsrEnvelope({1.5f, 1.0f, 0.4f, 4.0f}, kSeconds));
    synth::MixInto(fall, dust, 0.05f);

    synth::Reverb(fall, 0.8f, 0.55f, 0.3f);
    fall.resize(synth::SampleCount(kSeconds));
    synth::FadeEdges(fall, 0.3f);
    synth::Saturate(fall, 1.3f);
    synth::Normalize(fall, 0.9f);
    return synth::ToClip("CaveInRumble", fall);
}

std::shared_ptr<AudioClip> CreatureGroan(bool close, uint64_t seed) {
    Random random(seed + (close ? 1u : 0u));
    const float seconds = close ? 3.2f : 2.4f;

    // The voice: a low buzz sliding down, its pitch shaking as it strains.
    Signal pitch = synth::RandomCurve(random, seconds, 9.0f, 0.93f, 1.07f);
    const float from = close ? 118.0f : 96.0f, to = close ? 62.0f : 70.0f;
    for (size_t i = 0; i < pitch.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(pitch.size());
        pitch[i] *= from * std::pow(to / from, u);
    }
    Signal voice = synth::Oscillate(synth::Wave::Saw, pitch);
    Signal rasp = synth::WhiteNoise(random, seconds);
    synth::Normalize(voice);
    // The throat: two formants of an open, hollow vowel closing towards "oo".
    Signal first = voice, second = voice;
    synth::BandPass(first, synth::RandomCurve(random, seconds, 1.0f, 380.0f, 620.0f), 5.0f);
    synth::BandPass(second, synth::RandomCurve(random, seconds, 1.0f, 850.0f, 1150.0f), 6.0f);
    Signal groan(voice.size(), 0.0f);
    synth::MixInto(groan, first, 1.0f);
    synth::MixInto(groan, second, 0.5f);
    synth::MixInto(groan, voice, 0.08f);
    // Breath through it, harsher the closer it is.
    synth::BandPass(rasp, 1400.0f, 1.2f);
    synth::Normalize(rasp);
    synth::MixInto(groan, rasp, close ? 0.35f : 0.15f);
    synth::Normalize(groan);
    synth::Apply(groan, synth::AdsrEnvelope({close ? 0.25f : 0.4f, 0.4f, 0.8f, 1.0f}, seconds));
    synth::Apply(groan, synth::RandomCurve(random, seconds, 6.0f, 0.6f, 1.0f));
    synth::Saturate(groan, close ? 2.5f : 1.6f);
    // Far off, the tunnel takes the top off it and gives it back as echo.
    if (!close) synth::LowPass(groan, 1800.0f);
    synth::Reverb(groan, close ? 0.5f : 0.8f, 0.5f, close ? 0.2f : 0.45f);
    synth::FadeEdges(groan, 0.05f);
    synth::Normalize(groan, 0.9f);
    return synth::ToClip(close ? "CreatureGroanClose" : "CreatureGroanFar", groan);
}

}  // namespace gk::content
