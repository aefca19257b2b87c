#pragma once
// The monster meter and scare director as the night sets it up and drives it.

#include "engine/core/Component.h"

namespace gk {

class MonsterControllerLink : public Component {
public:
    float monsterMeterIncrement = 0.0f;
    float monsterMeterTunnelsDecrement = 0.0f;
    float monsterMeterTorchMinIncrement = 0.0f;
    float monsterMeterTorchMaxIncrement = 0.0f;
    float monsterMeterTorchTreshold = 0.0f;
    float monsterMeterScareOff = 0.0f;
    float monsterMeterScareOffBonus = 0.0f;
    float monsterMeterScareOffDelay = 0.0f;
    float monsterMeterScareTreshold = 0.0f;
    float monsterMeterScareChance = 0.0f;
    float monsterMeterScareTimer = 0.0f;
    virtual void SetActive(bool state) = 0;
    // The scare button was pressed; bonusActive when it chased eyes away.
    virtual void LowerScare(bool bonusActive) = 0;
};

}  // namespace gk
