#pragma once
// The engine's audio: owns the sound device and, once per frame, brings every source and the
// listener up to date. Add one to the engine before sound components are made:
//
//   AudioSystem audio(engine, MakeAudioBackend(platform.IsHeadless()));
//
// At the start of the frame (input step) the device is told the frame's real time, delays run
// and ended sounds are noted, so Update reads this frame's positions; after LateUpdate (render
// step) the sources' fields and places and the listener's pose go to the device.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace gk {

class AudioListener;
class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    [[nodiscard]] AudioBackend& Backend() const { return *backend; }
    // Every enabled source of the scene that is playing now (pause screens pause these and
    // later un-pause them at their positions).
    [[nodiscard]] std::vector<AudioSource*> PlayingSources() const;
    // Sources that exist (woken, not yet destroyed), and the device's voices: both return to
    // what they were once a scene is replaced.
    [[nodiscard]] int LiveSourceCount() const { return static_cast<int>(sources.size()); }
    [[nodiscard]] int VoiceCount() const { return backend->VoiceCount(); }
    [[nodiscard]] AudioListener* ActiveListener() const;

    void OnInputStep() override;
    void OnRenderStep() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    Engine& engine;
    std::unique_ptr<AudioBackend> backend;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    glm::vec3 listenerPosition{0.0f};
};

}  // namespace gk
