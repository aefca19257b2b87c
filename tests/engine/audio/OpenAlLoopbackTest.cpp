// The real OpenAL Soft mixer, heard through its loopback device (no sound card needed).
#include <algorithm>
#include <cmath>

#include "engine/audio/OpenAlBackend.h"
#include "tests/engine/audio/AudioFixture.h"

namespace gk::test {
namespace {

// Plays ramp clips through a real AudioSystem and compares the rendered floats with the clip's own
// samples. The fixture hands the loopback backend to the AudioSystem and keeps a raw pointer to
// it, through which Render pulls frames. The play position counts those rendered frames, so a test
// can name the exact clip sample it expects at each point. Most comparisons first measure the pan
// gain at full volume and scale the clip by it.
constexpr int kRate = 44100;

// A ramp of distinct sample values, so a position in the mix can be read back from a sample.
std::shared_ptr<AudioClip> RampClip(float seconds) {
    const int count = static_cast<int>(seconds * kRate);
    std::vector<float> samples(count);
    // Starting at 0.1 keeps the ramp apart from silence and lets CentreGain divide by sample 0. In
    // a one-second clip neighbours differ by 0.8 / 44100, about 1.8e-5, so at full gain a mix that
    // is one frame off exceeds the 1e-6 tolerance of ExpectClipFrom.
    for (int i = 0; i < count; ++i) samples[i] = 0.1f + 0.8f * static_cast<float>(i) / count;
    return AudioClip::FromFloat("ramp", std::move(samples), 1, kRate);
}

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto backend = OpenAlBackend::OpenLoopback(kRate, error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use device and
        // audio unchecked.
        ASSERT_TRUE(backend) << error;
        // Taken before the move below. The AudioSystem then owns the backend, so this pointer must
        // not outlive audio.
        device = backend.get();
        audio = std::make_unique<AudioSystem>(*engine, std::move(backend));
    }
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip) {
        engine->BeginBuild();
        auto& source = engine->CreateObject("speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.playOnAwake = false;
        engine->EndBuild();
        return source;
    }
    // The next frames of the mix: left channel only (a centred 2D source is the same on both).
    std::vector<float> Render(int frames) {
        // Stereo frames are interleaved: frame i has its left sample at 2 * i and its right at 2 *
        // i + 1.
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        device->RenderSamples(stereo.data(), frames);
        std::vector<float> left(frames);
        for (int i = 0; i < frames; ++i) {
            left[i] = stereo[2 * i];
            EXPECT_FLOAT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
        }
        return left;
    }

    // Declared before audio, which is built on *engine: members are destroyed in reverse order, so
    // the engine outlives the system.
    std::unique_ptr<Engine> engine = MakeEngine();
    OpenAlBackend* device = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

// What the mixer makes of a full-gain centred mono source: its pan gain, read off the first sample.
float CentreGain(const std::vector<float>& mix, const AudioClip& clip) {
    // Holds only if mix[0] is the clip's first frame, played at full volume with nothing else
    // sounding.
    return mix[0] / clip.Sample(0);
}

// Every rendered sample is the clip's from the given frame on, times gain.
void ExpectClipFrom(const std::vector<float>& mix, const AudioClip& clip, int64_t from,
                    float gain) {
    for (size_t i = 0; i < mix.size(); ++i) {
        ASSERT_NEAR(mix[i], gain * clip.Sample(from + static_cast<int64_t>(i)), 1e-6f)
            << "frame " << i;
    }
}

TEST_F(OpenAlLoopbackTest, MixerDecibelsScaleTheRealMixAndMinusEightyIsExactSilence) {
    auto clip = RampClip(1.0f);
    AudioSource& reference = MakeSource(clip);
    reference.Play();
    const float centre = CentreGain(Render(1), *clip);
    reference.Stop();
    // With a pan gain of 0 the comparisons below would pass on a mix that is silent throughout.
    ASSERT_GT(centre, 0.1f);

    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB / 20): -20 dB gives 0.1. By that formula -80 dB would give 0.0001, but from
    // there down the expected gain is exactly 0.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f},
                          Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}}) {
        auto mixer = std::make_shared<AudioMixer>();
        mixer->SetFloat("volume", c.decibels);
        AudioSource& source = MakeSource(clip);
        source.mixer = mixer;
        source.Play();
        const std::vector<float> mix = Render(1024);
        ExpectClipFrom(mix, *clip, 0, centre * c.gain);
        if (c.gain == 0.0f) {
            // ExpectClipFrom tolerates 1e-6, which a -200 dB gain of 1e-10 would slip under, hence
            // the exact comparison.
            EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s == 0.0f; }))
                << c.decibels << " dB must be silent, not quiet";
            EXPECT_TRUE(source.IsPlaying()) << "a muted source still plays on";
        }
        // Still playing, this source would be added to the next case's mix.
        source.Stop();
    }
}

TEST_F(OpenAlLoopbackTest, UnmutingAPlayingSourceBringsItsSoundBackAtTheNextUpdate) {
    auto clip = RampClip(1.0f);
    auto mixer = std::make_shared<AudioMixer>();
    mixer->SetFloat("volume", -80.0f);
    AudioSource& source = MakeSource(clip);
    source.mixer = mixer;
    source.Play();
    std::vector<float> mix = Render(512);
    EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0.0f);
    mixer->SetFloat("volume", 0.0f);
    engine->RunFrame();
    mix = Render(4096);
    EXPECT_GT(mix.back(), 0.05f);
    // The 512 muted frames count too: muting does not hold the position back.
    EXPECT_EQ(source.GetTime() * kRate, 512 + 4096);
}

TEST_F(OpenAlLoopbackTest, PausedSourceIsSilentAndResumesAtItsPosition) {
    auto clip = RampClip(1.0f);
    AudioSource& source = MakeSource(clip);
    source.Play();
    std::vector<float> mix = Render(2048);
    const float centre = CentreGain(mix, *clip);
    ExpectClipFrom(mix, *clip, 0, centre);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    mix = Render(1024);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s == 0.0f; }));
    // The 1024 frames rendered during the pause leave the position at 2048.
    EXPECT_DOUBLE_EQ(source.GetTime(), 2048.0f / kRate);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    ExpectClipFrom(Render(1024), *clip, 2048, centre);
}

TEST_F(OpenAlLoopbackTest, SettingTheTimeMovesTheRealPlayPosition) {
    auto clip = RampClip(1.0f);
    AudioSource& source = MakeSource(clip);
    source.Play();
    const float centre = CentreGain(Render(256), *clip);
    source.SetTime(0.5f);
    // The seek is absolute: the 256 frames already heard do not add to frame 22050.
    ExpectClipFrom(Render(512), *clip, kRate / 2, centre);

    source.Stop();
    source.SetTime(0.25f);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // OpenAL Soft fades in a voice that starts inside its clip (over 512 frames here, against a
    // click); from there on the samples are the clip's.
    const std::vector<float> fade = Render(512);
    for (int i = 0; i < 512; ++i) ASSERT_LE(fade[i], centre * clip->Sample(kRate / 4 + i) + 1e-6f);
    EXPECT_GT(fade[511], 0.9f * centre * clip->Sample(kRate / 4 + 511));
    // Position 0.25 s is frame 11025. The fade used up 512 frames, so this block starts at 11537.
    ExpectClipFrom(Render(512), *clip, kRate / 4 + 512, centre);
}

TEST_F(OpenAlLoopbackTest, LoopingClipWrapsAndAShortOneEnds) {
    auto clip = RampClip(0.02f);  // 882 frames
    AudioSource& looped = MakeSource(clip);
    looped.loop = true;
    looped.Play();
    std::vector<float> mix = Render(1200);
    const float centre = CentreGain(mix, *clip);
    // Frame 1000 of the mix is frame 1000 - 882 = 118 of the second pass.
    EXPECT_NEAR(mix[1000], centre * clip->Sample(1000 - clip->Samples()), 1e-6f);
    EXPECT_TRUE(looped.IsPlaying());
    looped.Stop();

    AudioSource& once = MakeSource(clip);
    once.Play();
    mix = Render(1200);
    EXPECT_EQ(mix[1000], 0.0f);
    EXPECT_FALSE(once.IsPlaying());
    engine->RunFrame();
    EXPECT_FLOAT_EQ(once.GetTime(), 0.0f);
}

}  // namespace
}  // namespace gk::test
