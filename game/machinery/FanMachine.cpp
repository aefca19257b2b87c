/*
 * Drives the fans from the power handed to UpdateFans: the gauge first, then the start or stop
 * click when the power crosses zero, then hum pitch and rotor speed. The night supplies the
 * maximum that power is measured against.
 */
#include "game/machinery/FanMachine.h"

#include "engine/core/Engine.h"

namespace gk {

void FanMachine::Awake() {
    game = NightLink::Find(GetEngine().scene);
    ShowPower(0.0f);
}

// With four segments and a maximum of 100, the third lights above 50. Without a night the maximum
// is 0, so any positive power lights them all.
void FanMachine::ShowPower(float power) {
    const float most = game ? game->PowerFanMax() : 0.0f;
    const float n = static_cast<float>(powerSegments.size());
    for (size_t i = 0; i < powerSegments.size(); ++i) {
        if (powerSegments[i])
            powerSegments[i]->SetEnabled(power > static_cast<float>(i) * most / n);
    }
}

void FanMachine::UpdateFans(float extSpeedCoeff) {
    const float c = extSpeedCoeff;
    ShowPower(c);
    if (isFansRunning && c <= 0.0f) {
        isFansRunning = false;
        if (myLoopAudio) myLoopAudio->Stop();
        Click(fanStopClip);
    } else if (!isFansRunning && c > 0.0f) {
        isFansRunning = true;
        if (myLoopAudio) myLoopAudio->PlayDelayed(0.1f);
        Click(fanStartClip);
    }
    if (!isFansRunning) return;

    const float powerFanMax = game ? game->PowerFanMax() : 0.0f;
    // With no known maximum a running fan counts as being at full power. At half power the pitch
    // is 0.65 and the rotors turn at 0.6 of their top rate.
    const float r = powerFanMax > 0.0f ? c / powerFanMax : 1.0f;
    if (myLoopAudio) myLoopAudio->pitch = 0.3f + 0.7f * r;
    const float k =
        0.2f + 0.8f * r;  // a running fan never turns slower than a fifth of its top rate
    const float dt = GetEngine().time.DeltaTime();
    if (fan1) fan1->Rotate(glm::vec3(0.0f, k * fan1MaxSpeed * dt, 0.0f), Space::Self);
    if (fan2) fan2->Rotate(glm::vec3(0.0f, k * fan2MaxSpeed * dt, 0.0f), Space::Self);
}

void FanMachine::Overcharged() {
    if (myClickAudio && fanOverloadClip) myClickAudio->PlayOneShot(fanOverloadClip);
    if (mySparkParticleSystem) mySparkParticleSystem->Emit(kOverloadSparks);
}

void FanMachine::Click(const std::shared_ptr<const AudioClip>& clip) {
    if (!myClickAudio) return;
    myClickAudio->clip = clip;
    myClickAudio->Play();
}

}  // namespace gk
