/*
 * Hold and Release work as a pair over two parallel lists, where times[i] is the playback position
 * of sources[i].
 */
#include "game/presentation/HeldSounds.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace gk {

void HeldSounds::Hold(Engine& engine, AudioMixer* mixer) {
    if (mixer) mixer->SetFloat("volume", AudioMixer::kSilentDecibels);
    for (AudioSource* source : engine.scene.FindObjectsOfType<AudioSource>()) {
        // Sources that are not playing are left out, so Release does not start them.
        if (!source->IsActiveAndEnabled() || !source->IsPlaying()) continue;
        sources.emplace_back(source);
        times.push_back(source->GetTime());
        source->Pause();
    }
}

void HeldSounds::Release(AudioMixer* mixer) {
    if (mixer) mixer->SetFloat("volume", 0.0f);
    for (size_t i = 0; i < sources.size(); ++i) {
        // A source destroyed while held is skipped along with its time.
        if (!sources[i]) continue;
        sources[i]->Play();
        sources[i]->SetTime(times[i]);
    }
    sources.clear();
    times.clear();
}

}  // namespace gk
