#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

namespace gk {
namespace {

// Which system serves which engine (the components find theirs through their engine).
std::vector<std::pair<const Engine*, AudioSystem*>>& Registry() {
    static std::vector<std::pair<const Engine*, AudioSystem*>> registry;
    return registry;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine(engine), backend(std::move(backend)) {
    Registry().emplace_back(&engine, this);
    engine.AddSystem(*this);
}

AudioSystem::~AudioSystem() {
    engine.RemoveSystem(*this);
    std::erase_if(Registry(), [&](const auto& entry) { return entry.second == this; });
    // The device goes with the system: sources left behind fall mute.
    for (AudioSource* source : sources) {
        source->Stop();
        source->voice = 0;
        source->shots.clear();
        source->system = nullptr;
    }
}

AudioSystem* AudioSystem::Of(const Engine& engine) {
    for (const auto& [owner, system] : Registry()) {
        if (owner == &engine) return system;
    }
    return nullptr;
}

AudioListener* AudioSystem::ActiveListener() const {
    return listeners.empty() ? nullptr : listeners.front();
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> playing;
    for (AudioSource* source : sources) {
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
