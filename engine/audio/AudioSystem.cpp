/*
 * Takes the registered sources through two steps each frame. The input step advances the device
 * before ticking the sources, so a voice that ended is noticed in the same frame. The render step
 * places the listener before syncing, because the sources work out their distance from
 * listenerPosition.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

namespace gk {
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine(engine), backend(std::move(backend)) {
    engine.AddSystem(*this);
}

AudioSystem::~AudioSystem() {
    engine.RemoveSystem(*this);
    // The device goes with the system: sources left behind fall mute.
    for (AudioSource* source : sources) {
        // Stop reaches the device through source->system, so it has to run before that pointer is
        // cleared. The backend is a member and still exists in this body.
        source->Stop();
        source->voice = 0;
        source->shots.clear();
        source->system = nullptr;
    }
}

AudioListener* AudioSystem::ActiveListener() const {
    return listeners.empty() ? nullptr : listeners.front();
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> playing;
    for (AudioSource* source : sources) {
        // A source waiting out its delay counts as playing; a paused one does not.
        if (source->IsActiveAndEnabled() && source->IsPlaying()) playing.push_back(source);
    }
    return playing;
}

void AudioSystem::OnInputStep() {
    const double seconds = engine.time.UnscaledDeltaTime();
    backend->Advance(seconds);
    for (size_t i = 0; i < sources.size(); ++i) sources[i]->Tick(seconds);
}

void AudioSystem::OnRenderStep() {
    glm::vec3 forward{0, 0, 1}, up{0, 1, 0};
    listenerPosition = glm::vec3(0.0f);
    if (const AudioListener* listener = ActiveListener()) {
        const Transform& pose = listener->GetTransform();
        listenerPosition = pose.Position();
        forward = pose.Forward();
        up = pose.Up();
    }
    backend->SetListener(listenerPosition, forward, up);
    for (AudioSource* source : sources) {
        if (source->IsActiveAndEnabled()) source->Sync();
    }
}

}  // namespace gk
