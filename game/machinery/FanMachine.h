#pragma once
// The vent fans: the two rotors spin and the hum rises with the fan power the vent engine builds
// up; a click when they start and stop, and a crackle of sparks when the engine overloads.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "game/links/FanMachineLink.h"
#include "game/links/NightLink.h"

namespace gk {

// fan1MaxSpeed and fan2MaxSpeed (degrees per second at full fan power, 10 until the night sets
// them) come with the night's view of the fans.
class FanMachine : public FanMachineLink {
public:
    static constexpr int kOverloadSparks = 30;

    FanMachine() {
        fan1MaxSpeed = 10.0f;
        fan2MaxSpeed = 10.0f;
    }

    Handle<Transform> fan1;
    Handle<Transform> fan2;
    std::shared_ptr<const AudioClip> fanStartClip;
    std::shared_ptr<const AudioClip> fanStopClip;
    std::shared_ptr<const AudioClip> fanOverloadClip;
    Handle<AudioSource> myLoopAudio;  // its own clip is the running hum, looped
    Handle<AudioSource> myClickAudio;
    Handle<ParticleSystem> mySparkParticleSystem;
    Handle<AudioSource> myAudio;
    bool isFansRunning = false;
    Handle<NightLink> game;
    // The fans' power gauge in the vent room, lowest first: a segment lights for each share of
    // the most fan power the fans have.
    std::vector<Handle<UiImage>> powerSegments;

    // The fan power this frame, 0..powerFanMax; 0 stops the fans.
    void UpdateFans(float extSpeedCoeff) override;
    // The vent engine overloaded.
    void Overcharged() override;

    void Awake() override;

private:
    void Click(const std::shared_ptr<const AudioClip>& clip);
    void ShowPower(float power);
};

}  // namespace gk
