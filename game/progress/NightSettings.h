/*
 * A plain record of tuning values for one night, without behaviour of its own; PlayerPreferences
 * holds an array of kNightCount of them.
 */
#pragma once
// One night's parameters. The five records of the campaign are content (game/content); the
// night controller hands each value to the component that owns it when the night is created.

#include <cstdint>

namespace gk {

// Every field has an initializer, so a value left out of a record is 0 or false and not
// indeterminate. The struct is still an aggregate: a record filled by position depends on the
// order of the fields, so inserting or moving one shifts the values after it.
struct NightSettings {
    float fuelAmount = 0;
    float fuelAddIncrement = 0;
    float fuelExtraConsumptionMin = 0;
    float fuelExtraConsumptionMax = 0;
    float fuelExtraTreshold = 0;
    bool torchVariedCapacities = false;
    float torchStartFuel = 0;
    float torchStartFuel1 = 0;
    float torchStartFuel2 = 0;
    float torchStartFuel3 = 0;
    float torchStartFuel4 = 0;
    float torch1Capacity = 0;
    float torch1Consumption = 0;
    float torch2Capacity = 0;
    float torch2Consumption = 0;
    float torch3Capacity = 0;
    float torch3Consumption = 0;
    float torch4Capacity = 0;
    float torch4Consumption = 0;
    // Nothing here checks that a Min is at most its Max; whoever fills the record has to keep each
    // pair in order.
    float torchOffDelayMin = 0;
    float torchOffDelayMax = 0;
    float torchOffChance = 0;
    float torchOffSecondChance = 0;  // read by nothing; kept so the record stays whole
    float oxygenStartValue = 0;
    float oxygenCapacity = 0;
    float oxygenBaseUsage = 0;
    float oxygenGeneratedMin = 0;
    float oxygenGeneratedMax = 0;
    float oxygenYellowWarningTreshold = 0;
    float oxygenRedWarningTreshold = 0;
    float powerCapacity = 0;
    float powerStartDrainMin = 0;
    float powerStartDrainMax = 0;
    float powerRecharge = 0;
    float powerDrain = 0;
    float powerDrainIncrement = 0;
    float powerFanDrain = 0;
    float powerFanStartRatio = 0;
    float powerFanRatio = 0;
    float powerFanMax = 0;
    float fan1MaxSpeed = 0;
    float fan2MaxSpeed = 0;
    // Whole numbers from here to blockCrackEffect. Braced initialization rejects a float value for
    // them as narrowing, whereas two swapped float fields compile without complaint.
    int32_t bombTimer = 0;
    int32_t totalBlocks = 0;
    int32_t blockLives = 0;
    int32_t blockCrackEffect = 0;
    float pickAxeHitSpeed = 0;
    float pickAxeAfterHitDelay = 0;
    float blockCritChance = 0;
    float monsterMeterIncrement = 0;
    float monsterMeterTunnelsDecrement = 0;
    float monsterMeterTorchMinIncrement = 0;
    float monsterMeterTorchMaxIncrement = 0;
    float monsterMeterTorchTreshold = 0;
    float monsterMeterScareOff = 0;
    float monsterMeterScareOffBonus = 0;
    float monsterMeterScareOffDelay = 0;
    float monsterMeterScareTreshold = 0;
    float monsterMeterScareChance = 0;
    float monsterMeterScareTimer = 0;
};

}  // namespace gk
