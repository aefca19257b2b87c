// The sources' state machine on the null device: what a headless run hears, in numbers.
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioFixture.h"

namespace gk::test {
namespace {

using ::testing::DoubleNear;
using ::testing::FloatNear;

// Steps an engine by 0.1 s a frame and checks what sources report as their time and playing state,
// and what gain reaches the device. A source is set up by MakeSource, started, and moved on by
// Frames; its volume, mixer and distance from the listener come together in the voice the null
// device holds. Most expected positions are therefore frame counts times 0.1. Two tests do without
// the fixture, one of them because it needs an engine that has no audio system yet.
TEST_F(AudioTest, PositionRunsOnRealTimeEvenWhenTheGameIsFrozen) {
    AudioSource& source = MakeSource(LevelClip(2.0f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    Frames(3);
    EXPECT_THAT(source.GetTime(), FloatNear(0.3f, 1e-5f));
    // Game time stands still from here, yet two more frames must still add 0.2 s to the position.
    engine->time.SetTimeScale(0.0f);
    Frames(2);
    EXPECT_THAT(source.GetTime(), FloatNear(0.5f, 1e-5f));
}

TEST_F(AudioTest, PitchSetsHowFastThePositionRuns) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioSource& source = MakeSource(LevelClip(3.0f));
        source.pitch = pitch;
        source.Play();
        Frames(4);
        // Four frames are 0.4 s, so pitch 2 gives 0.8 and pitch 0.5 gives 0.2, all well inside the
        // 3 s clip.
        EXPECT_THAT(source.GetTime(), FloatNear(0.4f * pitch, 1e-5f)) << "pitch " << pitch;
        source.Stop();
    }
}

TEST_F(AudioTest, PausedSourceReadsNotPlayingAndResumesAtItsPosition) {
    AudioSource& source = MakeSource(LevelClip(2.0f));
    source.Play();
    Frames(3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Five frames would add 0.5 s to a running source; a paused one must still read 0.3.
    Frames(5);
    EXPECT_THAT(source.GetTime(), FloatNear(0.3f, 1e-5f));
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    EXPECT_THAT(source.GetTime(), FloatNear(0.5f, 1e-5f));
}

TEST_F(AudioTest, PlayStartsFromZeroWhetherPlayingOrPaused) {
    AudioSource& source = MakeSource(LevelClip(2.0f));
    source.Play();
    Frames(4);
    source.Play();
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    Frames(2);
    source.Pause();
    // Play drops the paused position of 0.2 and starts over, where UnPause would have gone on from
    // it.
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
}

TEST_F(AudioTest, TimeCanBeSetOnPlayingAndStoppedSources) {
    AudioSource& source = MakeSource(LevelClip(2.0f));
    source.Play();
    Frames(1);
    source.SetTime(1.5f);
    EXPECT_THAT(source.GetTime(), FloatNear(1.5f, 1e-5f));
    // 1.5 + 0.2 = 1.7, still short of the clip's 2 s, so no end comes into it.
    Frames(2);
    EXPECT_THAT(source.GetTime(), FloatNear(1.7f, 1e-5f));

    source.Stop();
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    // Setting the time of a stopped source stores the position for the next Play and does not
    // start it.
    source.SetTime(0.8f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(source.GetTime(), FloatNear(0.8f, 1e-5f));
    source.Play();  // a stopped source starts where it was set
    Frames(1);
    EXPECT_THAT(source.GetTime(), FloatNear(0.9f, 1e-5f));
    source.SetTime(99.0f);  // held to the clip
    EXPECT_LE(source.GetTime(), 2.0f);
}

TEST_F(AudioTest, ClipWithoutLoopEndsAndLoopWraps) {
    AudioSource& once = MakeSource(LevelClip(0.25f));
    AudioSource& looped = MakeSource(LevelClip(0.25f));
    looped.loop = true;
    once.Play();
    looped.Play();
    // 0.2 s is still inside the 0.25 s clips. The third frame passes the end at 0.3 s: one source
    // stops and reads 0, the other wraps to 0.3 - 0.25 = 0.05.
    Frames(2);
    EXPECT_TRUE(once.IsPlaying());
    Frames(1);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FLOAT_EQ(once.GetTime(), 0.0f);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_THAT(looped.GetTime(), FloatNear(0.05f, 1e-5f));
}

TEST_F(AudioTest, OneShotPlaysOverTheClipAndEnds) {
    AudioSource& source = MakeSource(LevelClip(2.0f));
    source.volume = 0.8f;
    // The shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4. The source counts as
    // playing on the strength of the shot alone, before any Play.
    source.PlayOneShot(LevelClip(0.25f), 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_EQ(device->PlayingVoices().size(), 1u);
    EXPECT_FLOAT_EQ(device->PlayingVoices()[0].gain, 0.4f);
    source.Play();
    // 0.3 s outlasts the 0.25 s shot, so the one voice left is the clip's.
    Frames(3);
    EXPECT_EQ(audio->VoiceCount(), 1) << "the ended shot's voice is let go";
    EXPECT_THAT(source.GetTime(), FloatNear(0.3f, 1e-5f)) << "the shot did not disturb the clip";
    source.Stop();
    source.PlayOneShot(LevelClip(0.25f));
    // With the clip stopped only the shot keeps the source playing, and it ends within these
    // frames.
    Frames(3);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, DelayedPlayReadsPlayingAndStartsAfterTheDelay) {
    AudioSource& source = MakeSource(LevelClip(2.0f));
    source.PlayDelayed(0.25f);
    EXPECT_TRUE(source.IsPlaying());
    // At 0.2 s the delay of 0.25 s has not run out, so the source reads as playing with its
    // position still at zero. The start then falls inside the third frame, and the part of the
    // frame after it counts.
    Frames(2);
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    Frames(1);  // 0.3 s: started 0.05 s ago
    EXPECT_THAT(source.GetTime(), FloatNear(0.05f, 1e-5f));
    Frames(1);
    EXPECT_THAT(source.GetTime(), FloatNear(0.15f, 1e-5f));
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    // MakeSource sets the clip and the flag before it ends the build, so the source is already
    // playing here without a frame having run.
    AudioSource& source = MakeSource(LevelClip(2.0f), true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 0);
    // Cleared first, so that enabling has no reason to start the clip. The playback cut off by
    // disabling does not come back by itself.
    source.playOnAwake = false;
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, PauseScreenPausesEveryPlayingSourceAndResumesThem) {
    AudioSource& a = MakeSource(LevelClip(2.0f));
    AudioSource& b = MakeSource(LevelClip(2.0f));
    AudioSource& quiet = MakeSource(LevelClip(2.0f));
    AudioSource& disabled = MakeSource(LevelClip(2.0f));
    a.Play();
    Frames(1);
    b.Play();
    disabled.Play();
    // Played and then disabled, it must be missing from the list, just like the source that never
    // played.
    disabled.SetEnabled(false);
    Frames(2);
    (void)quiet;

    // Kept as a list of its own, because once these are paused PlayingSources no longer returns
    // them and there would be nothing to resume from.
    std::vector<AudioSource*> paused = audio->PlayingSources();
    EXPECT_THAT(paused, ::testing::UnorderedElementsAre(&a, &b));
    for (AudioSource* source : paused) source->Pause();
    EXPECT_TRUE(audio->PlayingSources().empty());
    Frames(10);
    for (AudioSource* source : paused) source->UnPause();
    // a ran for one frame alone and two with b, so 0.3 against 0.2. The ten paused frames add
    // nothing.
    EXPECT_THAT(a.GetTime(), FloatNear(0.3f, 1e-5f));
    EXPECT_THAT(b.GetTime(), FloatNear(0.2f, 1e-5f));
    EXPECT_EQ(audio->PlayingSources().size(), 2u);
}

TEST_F(AudioTest, MixerVolumeInDecibelsScalesRoutedSources) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10 to the power of decibels / 20, so -20 gives 0.1 and +6.0206 doubles. At -80 and
    // below it is exactly 0, though the formula would still give 0.0001 there; -79.9 keeps its
    // small value.
    const Case cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-79.9f, 1.0116e-4f},
                          {-80.0f, 0.0f}, {-120.0f, 0.0f},  {6.0206f, 2.0f}};
    auto mixer = std::make_shared<AudioMixer>();
    AudioSource& routed = MakeSource(LevelClip(5.0f));
    AudioSource& direct = MakeSource(LevelClip(5.0f));
    routed.mixer = mixer;
    routed.volume = 0.5f;
    direct.volume = 0.5f;
    routed.Play();
    direct.Play();
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer->SetFloat("volume", c.decibels));
        float read = 1.0f;
        ASSERT_TRUE(mixer->GetFloat("volume", read));
        EXPECT_FLOAT_EQ(read, c.decibels);
        // The tolerance shrinks with the gain, so the silent rows must match 0 exactly.
        EXPECT_THAT(mixer->Gain(), FloatNear(c.gain, c.gain * 1e-3f)) << c.decibels << " dB";
        // A frame passes before the voices are read, so that the new mixer level has reached the
        // device.
        Frames(1);
        std::vector<float> gains;
        for (const VoiceSettings& voice : device->PlayingVoices()) gains.push_back(voice.gain);
        // The routed voice has 0.5 times the mixer's gain, and the direct one stays at 0.5
        // throughout. A silenced voice is still listed, so there are two gains in every row.
        EXPECT_THAT(gains, ::testing::UnorderedElementsAre(FloatNear(0.5f * c.gain, 1e-4f), 0.5f))
            << c.decibels << " dB";
    }
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80.0f), 0.0f) << "silent, not merely quiet";
}

TEST_F(AudioTest, MixerRefusesUnknownParameters) {
    AudioMixer mixer;
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("pitch", 1.0f));
    // A refused read must leave the caller's variable alone, which 7 makes visible.
    float value = 7.0f;
    EXPECT_FALSE(mixer.GetFloat("pitch", value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_TRUE(log.Contains("pitch"));
    EXPECT_EQ(mixer.Gain(), 1.0f);
}

TEST_F(AudioTest, SpatialSourcesRollOffWithDistanceFromTheListener) {
    SceneObject& camera = engine->CreateObject("camera");
    camera.AddComponent<AudioListener>();
    // Away from the origin, so a distance measured from the wrong point would give other gains.
    camera.GetTransform().SetPosition({0, 0, -10});
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float distance;
        float gain;
    };
    // With a range of 2 to 50, the logarithmic gain is 2 / distance: 2 / 10 = 0.2. Nearer than 2
    // it stays 1, and beyond 50 it stays at 2 / 50 = 0.04. Linear falls evenly, (50 - 26) / (50 -
    // 2) = 0.5, to 0 at the far end. The blend mixes this with full volume: 0.5 * 1 + 0.5 * 0.2 =
    // 0.6.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 1.0f, 0.5f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1.0f, 10.0f, 0.2f},
        {AudioRolloffMode::Logarithmic, 1.0f, 80.0f, 0.04f},
        {AudioRolloffMode::Logarithmic, 0.5f, 10.0f, 0.6f},
        {AudioRolloffMode::Linear, 1.0f, 26.0f, 0.5f},
        {AudioRolloffMode::Linear, 1.0f, 60.0f, 0.0f},
        {AudioRolloffMode::Logarithmic, 0.0f, 60.0f, 1.0f},
    };
    for (const Case& c : cases) {
        AudioSource& source = MakeSource(LevelClip(5.0f));
        source.spatialBlend = c.blend;
        source.rolloffMode = c.mode;
        source.minDistance = 2.0f;
        source.maxDistance = 50.0f;
        source.GetTransform().SetPosition({0, 0, -10 + c.distance});
        source.Play();
        Frames(1);
        ASSERT_EQ(device->PlayingVoices().size(), 1u);
        EXPECT_THAT(device->PlayingVoices()[0].gain, FloatNear(c.gain, 1e-4f))
            << "distance " << c.distance << " blend " << c.blend;
        EXPECT_EQ(device->PlayingVoices()[0].spatial, c.blend > 0.0f);
        // Leaves the device empty, since the next row expects exactly one voice.
        source.Stop();
    }
}

TEST_F(AudioTest, DestroyedSourcesLeaveNoVoicesBehind) {
    const int before = audio->LiveSourceCount();
    AudioSource& a = MakeSource(LevelClip(2.0f), true);
    AudioSource& b = MakeSource(LevelClip(2.0f), true);
    b.PlayOneShot(LevelClip(1.0f));
    EXPECT_EQ(audio->LiveSourceCount(), before + 2);
    // Two clips started on awake and one shot over the second.
    EXPECT_EQ(audio->VoiceCount(), 3);
    engine->Destroy(a.GetGameObject());
    engine->Destroy(b.GetGameObject());
    // The counts are read after a frame has run, which gives the destruction time to be carried
    // out.
    Frames(1);
    EXPECT_EQ(audio->LiveSourceCount(), before);
    EXPECT_EQ(audio->VoiceCount(), 0);
}

TEST_F(AudioTest, PlayWithoutAClipLogsAndStaysQuiet) {
    AudioSource& source = MakeSource(nullptr);
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("no clip"));
}

TEST(AudioSystemTest, SourcesWithoutAnAudioSystemAreMuteUntilOneIsAdded) {
    auto engine = MakeEngine();
    auto& source = engine->CreateObject("speaker").AddComponent<AudioSource>();
    source.clip = LevelClip(1.0f);
    // With no system to join, the call has no effect beyond leaving the source silent.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    engine->RunFrame();

    // Declared after the engine, so it is destroyed before the engine it refers to.
    AudioSystem audio(*engine, std::make_unique<NullAudioBackend>());
    source.Play();  // joins the system that came after it
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.LiveSourceCount(), 1);
    engine->RunFrame();
    EXPECT_GT(source.GetTime(), 0.0f);
}

TEST(AudioSystemTest, HeadlessRunsGetTheNullDevice) {
    EXPECT_EQ(MakeAudioBackend(true)->Name(), "null");
}

TEST_F(AudioTest, AMixerGroupTakesOnTheGainOfTheGroupItFeeds) {
    // A scene's master (its own "volume" and the player's master volume) with its music under it.
    auto master = std::make_shared<AudioMixer>(std::vector<std::string>{"volume", "masterVolume"});
    auto music = std::make_shared<AudioMixer>(std::vector<std::string>{"musicVolume"}, master);
    EXPECT_TRUE(music->Exposes("musicVolume"));
    EXPECT_FALSE(music->Exposes("volume"));
    AudioSource& song = MakeSource(LevelClip(5.0f));
    song.mixer = music;
    song.Play();
    ASSERT_TRUE(music->SetFloat("musicVolume", -6.0206f));
    ASSERT_TRUE(master->SetFloat("masterVolume", -20.0f));
    // The gains along the chain multiply: 0.5 for the music times 0.1 for the master is 0.05. The
    // master's other parameter has not been set and changes nothing.
    EXPECT_THAT(music->Gain(), FloatNear(0.05f, 1e-5f));
    Frames(1);
    ASSERT_EQ(device->PlayingVoices().size(), 1u);
    EXPECT_THAT(device->PlayingVoices()[0].gain, FloatNear(0.05f, 1e-5f));
    // The scene's mute silences what feeds it, whatever the player's levels.
    ASSERT_TRUE(master->SetFloat("volume", AudioMixer::kSilentDecibels));
    // One factor of zero is enough, so the levels set above no longer matter.
    EXPECT_EQ(music->Gain(), 0.0f);
    LogCapture log;
    EXPECT_FALSE(music->SetFloat("volume", 0.0f)) << "the master's parameter, not the music's";
}

TEST_F(AudioTest, ALevelIsAnAttenuationSilentAtNothing) {
    EXPECT_FLOAT_EQ(AudioMixer::LevelToDecibels(1.0f), 0.0f);
    // 20 * log10(0.5) is about -6.0206, the inverse of the mixer's gain.
    EXPECT_THAT(AudioMixer::LevelToDecibels(0.5f), FloatNear(-6.0206f, 1e-3f));
    EXPECT_FLOAT_EQ(AudioMixer::LevelToDecibels(0.0f), AudioMixer::kSilentDecibels);
    // The formula would give -180 dB; the result is held at the silent level.
    EXPECT_FLOAT_EQ(AudioMixer::LevelToDecibels(1e-9f), AudioMixer::kSilentDecibels);
    // Levels above 1 are held to 0 dB, so a level can lower the sound but not boost it.
    EXPECT_FLOAT_EQ(AudioMixer::LevelToDecibels(3.0f), 0.0f);
    // NaN fails every ordered comparison, so an ordinary range check can let it through; here it
    // must come out silent.
    EXPECT_FLOAT_EQ(AudioMixer::LevelToDecibels(std::numeric_limits<float>::quiet_NaN()),
                    AudioMixer::kSilentDecibels);
}

}  // namespace
}  // namespace gk::test
