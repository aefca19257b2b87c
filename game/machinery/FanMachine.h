#pragma once
// The vent fans: the two rotors spin and the hum rises with the fan power the vent engine builds
// up; a click when they start and stop, and a crackle of sparks when the engine overloads.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

namespace gk {

class FanMachine : public Component {
public:
    static constexpr int kOverloadSparks = 30;

    Handle<Transform> fan1;
    Handle<Transform> fan2;
    float fan1MaxSpeed = 10.0f;  // degrees per second at full fan power
    float fan2MaxSpeed = 10.0f;
    std::shared_ptr<const AudioClip> fanStartClip;
    std::shared_ptr<const AudioClip> fanStopClip;
    std::shared_ptr<const AudioClip> fanOverloadClip;
    Handle<AudioSource> myLoopAudio;  // its own clip is the running hum, looped
    Handle<AudioSource> myClickAudio;
    Handle<ParticleSystem> mySparkParticleSystem;
    Handle<AudioSource> myAudio;
    bool isFansRunning = false;
    Handle<Component> game;

    // The fan power this frame, 0..powerFanMax; 0 stops the fans.
    void UpdateFans(float extSpeedCoeff);
    // The vent engine overloaded.
    void Overcharged();

    void Awake() override;

private:
    void Click(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace gk
