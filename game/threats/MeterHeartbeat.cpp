/*
 * Each frame maps the monster meter onto a fear value from 0 to 1 that drives a looped clip's
 * volume and pitch.
 */
#include "game/threats/MeterHeartbeat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace gk {

void MeterHeartbeat::Start() {
    game = NightLink::Find(GetEngine().scene);
}

void MeterHeartbeat::Update() {
    if (!monsterController || !myAudio || (game && game->IsPaused())) return;
    const float fear = InverseLerp(meterFrom, meterTo,
                                   std::clamp(monsterController->monsterMeter, meterFrom, meterTo));
    // This is fear to the power 1.5: at meter 72.5 fear is 0.5, giving 0.9 * 0.354, about 0.32.
    myAudio->volume = volumeMax * fear * std::sqrt(fear);
    myAudio->pitch = Lerp(pitchMin, pitchMax, fear);
    if (fear > 0.0f && !myAudio->IsPlaying()) myAudio->Play();
    if (fear <= 0.0f && myAudio->IsPlaying()) myAudio->Stop();
}

}  // namespace gk
