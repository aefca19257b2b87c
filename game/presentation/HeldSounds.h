#pragma once
// The sounds of a scene held while the game is paused or in the background: the mix silenced,
// every playing source paused where it stands, and on release each played on from there.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"

namespace gk {

class AudioMixer;
class Engine;

class HeldSounds {
public:
    void Hold(Engine& engine, AudioMixer* mixer);
    void Release(AudioMixer* mixer);
    [[nodiscard]] bool IsEmpty() const { return sources.empty(); }

private:
    std::vector<Handle<AudioSource>> sources;
    std::vector<float> times;
};

}  // namespace gk
