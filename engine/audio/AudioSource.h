#pragma once
// A component that plays clips from its object's place.
//
//   Play            starts the clip from 0 (or, on a stopped source, from the time set while
//                   stopped); PlayDelayed waits delay real seconds first (it reads as playing)
//   PlayOneShot     plays another clip over the main one, scaled by volumeScale, to its end
//   Pause/UnPause   a paused source reads as not playing and keeps its position
//   Stop            stops the clip and every one-shot; the position goes back to 0
//   GetTime/SetTime play position of the main clip in seconds, on a playing, paused or stopped
//   source
// The fields take effect at the next audio update (and at Play). Positions run on real time,
// not game time: a time scale of 0 does not stop sounds. Disabling the source stops it; with
// playOnAwake it plays whenever it becomes enabled.
// Without an AudioSystem on the engine the source is mute and never plays; it joins one that
// is added later at its next Play.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace gk {

class AudioSystem;

enum class AudioRolloffMode {
    Logarithmic,  // gain minDistance / distance beyond minDistance, held from maxDistance on
    Linear,       // full to minDistance, falling in a straight line to silence at maxDistance
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioMixer> mixer;  // the group it is routed to; none is full gain
    float volume = 1.0f;                // 0..1
    float pitch = 1.0f;                 // playback speed, also of the position
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;  // 0 is 2D (at the listener), 1 is 3D (placed, rolled off)
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    ~AudioSource() override;

    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsPaused() const { return paused; }
    [[nodiscard]] float GetTime() const;
    void SetTime(float seconds);

    // The distance factor of the roll-off (1 at or inside minDistance), before the blend.
    [[nodiscard]] float Attenuation(float distance) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class Phase { Stopped, Waiting, Playing };

    [[nodiscard]] AudioBackend* Backend() const;
    // Finds the engine's audio system (also one added after this source woke).
    bool Attach();
    [[nodiscard]] VoiceSettings Settings(float scale) const;
    void StartMain(double from);
    void ReleaseVoices();
    // One audio update: the delay, ended voices, and the fields sent to the device.
    void Tick(double realSeconds);
    void Sync();

    AudioSystem* system = nullptr;
    VoiceId voice = 0;
    struct Shot {
        VoiceId voice = 0;
        float volumeScale = 1.0f;
    };
    std::vector<Shot> shots;
    Phase phase = Phase::Stopped;
    bool paused = false;
    double delayLeft = 0.0;
    double cue = 0.0;  // position set while stopped
};

}  // namespace gk
