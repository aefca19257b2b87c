#pragma once
// The monster meter and scare director as the night sets it up, drives and reads it, and as an
// ambient monster tells it that its scare is over. The fields are the director's first ones, in
// its order: the meter and the rates the night writes from its record.

#include "engine/core/Component.h"

namespace gk {

class MonsterControllerLink : public Component {
public:
    // The meter, in percent.
    float monsterMeter = 0.0f;
    float monsterMeterIncrement = 0.5f;
    float monsterMeterTunnelsDecrement = 0.1f;
    float monsterMeterTorchMinIncrement = 0.1f;
    float monsterMeterTorchMaxIncrement = 1.0f;
    float monsterMeterTorchTreshold = 80.0f;
    float monsterMeterScareOff = 2.0f;
    float monsterMeterScareOffBonus = 0.0f;
    float monsterMeterScareOffDelay = 10.0f;
    float monsterMeterScareTreshold = 90.0f;
    float monsterMeterScareChance = 40.0f;
    float monsterMeterScareTimer = 10.0f;

    // On when the night starts, off when it ends.
    virtual void SetActive(bool state) = 0;
    // The scare button was pressed; bonusActive when it chased eyes away.
    virtual void LowerScare(bool bonusActive) = 0;
    // The running ambient scare is over: the next roll comes after a fresh pause.
    virtual void EndAmbientScare() = 0;
};

}  // namespace gk
