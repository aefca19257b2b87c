#pragma once
// A headless engine with an audio system on the null device, and clips made for the tests.

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {

// A clip of seconds at rate, a steady level on every sample (easy to spot in a mix).
inline std::shared_ptr<AudioClip> LevelClip(float seconds, float level = 0.5f, int rate = 1000) {
    return AudioClip::FromFloat(
        "level", std::vector<float>(static_cast<size_t>(seconds * rate), level), 1, rate);
}

class AudioTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.1;  // a round frame time keeps the positions readable

    std::unique_ptr<Engine> engine = MakeEngine(kFrame);
    NullAudioBackend* device = nullptr;
    std::unique_ptr<AudioSystem> audio = [this] {
        auto backend = std::make_unique<NullAudioBackend>();
        device = backend.get();
        return std::make_unique<AudioSystem>(*engine, std::move(backend));
    }();

    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, bool playOnAwake = false) {
        engine->BeginBuild();
        SceneObject& object = engine->CreateObject("speaker");
        auto& source = object.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.playOnAwake = playOnAwake;
        engine->EndBuild();
        return source;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
};

}  // namespace gk::test
