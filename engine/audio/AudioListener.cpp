/*
 * Keeps the audio system's list of enabled listeners in step with enabling and disabling. New ones
 * go to the back, so the front stays the one heard until it is disabled and the next moves up.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace gk {

void AudioListener::OnEnable() {
    AudioSystem* system = GetEngine().GetSystem<AudioSystem>();
    if (!system) return;
    if (!system->listeners.empty()) {
        Log::Warning("AudioListener on '" + GetGameObject().name +
                     "': another listener is already enabled; the first one is heard");
    }
    system->listeners.push_back(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = GetEngine().GetSystem<AudioSystem>())
        std::erase(system->listeners, this);
}

}  // namespace gk
