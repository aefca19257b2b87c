/*
 * Drives one reusable main voice and a list of one-shot voices on the audio backend. The public
 * calls change the phase, the paused flag and the voices; Tick then runs the delay down and
 * notices ended voices, and Sync sends the current fields to the device. While no main voice is
 * playing or paused, cue holds the position. The audio system keeps raw pointers to its sources,
 * so a source joins that list once in Attach and must leave it before it dies.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace gk {

// Covers a source that is still registered when it dies. After OnDestroy, or once the system
// itself is gone, system is null and nothing is left to undo.
AudioSource::~AudioSource() {
    if (!system) return;
    ReleaseVoices();
    std::erase(system->sources, this);
}

AudioBackend* AudioSource::Backend() const {
    return system ? system->backend.get() : nullptr;
}

void AudioSource::Awake() {
    Attach();
}

bool AudioSource::Attach() {
    // A set system means the source is already in its list, so the repeated calls from Play add no
    // duplicate.
    if (system) return true;
    system = GetEngine().GetSystem<AudioSystem>();
    if (system) system->sources.push_back(this);
    return system != nullptr;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop resets the state but keeps the main voice for the next Play; ReleaseVoices then gives
    // it back, so a disabled source holds nothing on the device.
    Stop();
    ReleaseVoices();
}

void AudioSource::OnDestroy() {
    if (!system) return;
    ReleaseVoices();
    std::erase(system->sources, this);
    system = nullptr;
}

void AudioSource::ReleaseVoices() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (voice) backend->DestroyVoice(voice);
    voice = 0;
    for (const Shot& shot : shots) backend->DestroyVoice(shot.voice);
    shots.clear();
    if (phase == Phase::Playing) phase = Phase::Stopped;
}

float AudioSource::Attenuation(float distance) const {
    const float near = std::max(0.0f, minDistance);
    // A maxDistance below minDistance is raised to it, because std::clamp needs ordered bounds.
    const float far = std::max(near, maxDistance);
    const float d = std::clamp(distance, near, far);
    if (rolloffMode == AudioRolloffMode::Linear) {
        if (far <= near) return 1.0f;
        // With minDistance 10 and maxDistance 20, a distance of 15 gives 1 - 5/10 = 0.5.
        return 1.0f - (d - near) / (far - near);
    }
    // d gets to 0 only when minDistance is 0 or less; leaving here avoids 0 / 0.
    if (d <= 0.0f) return 1.0f;
    // With minDistance 1 and maxDistance 500, a distance of 4 gives 0.25, and from 500 on it stays
    // at 0.002.
    return near / d;
}

// Works out the gain in software from volume, scale, mixer and distance. It needs system to be
// set, as the listener's position is read from it.
VoiceSettings AudioSource::Settings(float scale) const {
    VoiceSettings settings;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    float gain = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale);
    if (mixer) gain *= mixer->Gain();
    if (blend > 0.0f) {
        settings.position = GetTransform().Position();
        const float distance = glm::length(settings.position - system->listenerPosition);
        // Blend 0.5 with an attenuation of 0.25 gives 0.5 + 0.5 * 0.25 = 0.625. The blend shapes
        // only the gain: from just above 0 the voice is already placed in the world.
        gain *= (1.0f - blend) + blend * Attenuation(distance);
        settings.spatial = true;
    }
    settings.gain = gain;
    settings.pitch = std::max(0.0f, pitch);
    settings.loop = loop;
    return settings;
}

void AudioSource::StartMain(double from) {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (!clip) {
        Log::Warning("AudioSource on '" + GetGameObject().name + "': no clip to play");
        phase = Phase::Stopped;
        return;
    }
    if (!voice) voice = backend->CreateVoice();
    if (!voice) return;
    // The order matters: SetClip stops the voice and resets its position, so the start position
    // has to follow it, and Play comes last to begin there with the right settings.
    backend->SetClip(voice, clip);
    backend->Apply(voice, Settings(1.0f));
    backend->SetTime(voice, from);
    backend->Play(voice);
    phase = Phase::Playing;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !Attach()) return;
    // Only a stopped source starts from the cue; Play on a playing, paused or waiting one starts
    // over at 0.
    const double from = phase == Phase::Stopped ? cue : 0.0;
    cue = 0.0;
    if (paused) {
        for (const Shot& shot : shots) Backend()->Play(shot.voice);
        paused = false;
    }
    delayLeft = 0.0;
    StartMain(from);
}

void AudioSource::PlayDelayed(float delay) {
    if (!IsActiveAndEnabled() || !Attach()) return;
    if (voice) Backend()->Stop(voice);
    // A position set while stopped survives the wait and is used when the delay ends; otherwise
    // the clip will start at 0.
    if (phase != Phase::Stopped) cue = 0.0;
    paused = false;
    phase = Phase::Waiting;
    delayLeft = std::max(0.0f, delay);
}

// Each shot gets a voice of its own, so shots overlap each other and the main clip. Tick destroys
// the voice once it reads as stopped.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!IsActiveAndEnabled() || !Attach() || !shot) return;
    AudioBackend* backend = Backend();
    const VoiceId id = backend->CreateVoice();
    if (!id) return;
    backend->SetClip(id, std::move(shot));
    VoiceSettings settings = Settings(volumeScale);
    // Settings copies the source's loop field; a looping shot would not end by itself, and Tick
    // would not get to clean it up.
    settings.loop = false;
    backend->Apply(id, settings);
    backend->Play(id);
    shots.push_back({id, volumeScale});
}

void AudioSource::Pause() {
    AudioBackend* backend = Backend();
    if (paused || !backend || !IsPlaying()) return;
    paused = true;
    if (voice) backend->Pause(voice);
    for (const Shot& shot : shots) backend->Pause(shot.voice);
}

void AudioSource::UnPause() {
    AudioBackend* backend = Backend();
    if (!paused || !backend) return;
    paused = false;
    // Only voices the device holds as paused are resumed: Play on one that had already ended would
    // start it again.
    if (voice && phase == Phase::Playing && backend->State(voice) == VoiceState::Paused)
        backend->Play(voice);
    for (const Shot& shot : shots) {
        if (backend->State(shot.voice) == VoiceState::Paused) backend->Play(shot.voice);
    }
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (backend) {
        if (voice) backend->Stop(voice);
        // One-shot voices are destroyed, while the main voice is only stopped and used again by
        // StartMain.
        for (const Shot& shot : shots) backend->DestroyVoice(shot.voice);
    }
    shots.clear();
    phase = Phase::Stopped;
    paused = false;
    delayLeft = 0.0;
    cue = 0.0;
}

bool AudioSource::IsPlaying() const {
    AudioBackend* backend = Backend();
    if (paused || !backend) return false;
    if (phase == Phase::Waiting) return true;
    // The device is asked as well, because phase stays Playing until the Tick after the voice has
    // ended.
    if (phase == Phase::Playing && voice && backend->State(voice) == VoiceState::Playing)
        return true;
    return std::any_of(shots.begin(), shots.end(), [&](const Shot& shot) {
        return backend->State(shot.voice) == VoiceState::Playing;
    });
}

float AudioSource::GetTime() const {
    AudioBackend* backend = Backend();
    if (phase != Phase::Playing || !voice || !backend) return static_cast<float>(cue);
    return static_cast<float>(backend->GetTime(voice));
}

void AudioSource::SetTime(float seconds) {
    AudioBackend* backend = Backend();
    const double length = clip ? clip->Length() : 0.0;
    // Without a clip the length is 0, so the position becomes 0. On a 3 second clip, 5 becomes 3.
    const double at = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (phase == Phase::Playing && voice && backend &&
        backend->State(voice) != VoiceState::Stopped) {
        backend->SetTime(voice, at);
        return;
    }
    if (phase == Phase::Playing) phase = Phase::Stopped;  // it had played to its end
    cue = at;
}

void AudioSource::Tick(double realSeconds) {
    AudioBackend* backend = Backend();
    if (!backend || paused) return;
    if (phase == Phase::Waiting) {
        delayLeft -= realSeconds;
        if (delayLeft <= 0.0) {
            // The delay ends somewhere inside the frame, and the clip skips what it missed. With
            // 0.010 s left and a frame of 0.016 s it is 0.006 s late, so at pitch 2 it starts
            // 0.012 s further in.
            const double late = -delayLeft * std::max(0.0f, pitch);
            const double from = cue + late;
            cue = 0.0;
            delayLeft = 0.0;
            StartMain(from);
        }
    } else if (phase == Phase::Playing && voice && backend->State(voice) == VoiceState::Stopped) {
        phase = Phase::Stopped;
    }
    for (auto it = shots.begin(); it != shots.end();) {
        if (backend->State(it->voice) == VoiceState::Stopped) {
            backend->DestroyVoice(it->voice);
            it = shots.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSource::Sync() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (voice) backend->Apply(voice, Settings(1.0f));
    for (const Shot& shot : shots) {
        VoiceSettings settings = Settings(shot.volumeScale);
        // As in PlayOneShot, the source's loop field must not reach its shots.
        settings.loop = false;
        backend->Apply(shot.voice, settings);
    }
}

}  // namespace gk
