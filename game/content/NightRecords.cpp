#include "game/content/NightRecords.h"

namespace gk::content {
namespace {

// One record from its parts. The rows read like the record, so each night is one block below.
NightSettings Night(float fuelAmount, float fuelAddIncrement, float fuelExtraMin,
                    float fuelExtraMax, float fuelExtraTreshold, bool varied, float startFuel,
                    std::array<float, 4> startFuels, std::array<float, 4> capacities,
                    std::array<float, 4> consumptions) {
    NightSettings n;
    n.fuelAmount = fuelAmount;
    n.fuelAddIncrement = fuelAddIncrement;
    n.fuelExtraConsumptionMin = fuelExtraMin;
    n.fuelExtraConsumptionMax = fuelExtraMax;
    n.fuelExtraTreshold = fuelExtraTreshold;
    n.torchVariedCapacities = varied;
    n.torchStartFuel = startFuel;
    n.torchStartFuel1 = startFuels[0];
    n.torchStartFuel2 = startFuels[1];
    n.torchStartFuel3 = startFuels[2];
    n.torchStartFuel4 = startFuels[3];
    n.torch1Capacity = capacities[0];
    n.torch1Consumption = consumptions[0];
    n.torch2Capacity = capacities[1];
    n.torch2Consumption = consumptions[1];
    n.torch3Capacity = capacities[2];
    n.torch3Consumption = consumptions[2];
    n.torch4Capacity = capacities[3];
    n.torch4Consumption = consumptions[3];
    return n;
}

void Wind(NightSettings& n, float delayMin, float delayMax, float chance) {
    n.torchOffDelayMin = delayMin;
    n.torchOffDelayMax = delayMax;
    n.torchOffChance = chance;
    n.torchOffSecondChance = 0;
}

void Air(NightSettings& n, float start, float capacity, float usage, float generatedMin,
         float generatedMax, float yellow, float red) {
    n.oxygenStartValue = start;
    n.oxygenCapacity = capacity;
    n.oxygenBaseUsage = usage;
    n.oxygenGeneratedMin = generatedMin;
    n.oxygenGeneratedMax = generatedMax;
    n.oxygenYellowWarningTreshold = yellow;
    n.oxygenRedWarningTreshold = red;
}

void VentEngine(NightSettings& n, float capacity, float startDrainMin, float startDrainMax,
                float recharge, float drain, float drainIncrement, float fanDrain,
                float fanStartRatio, float fanRatio, float fanMax, float fan1Speed,
                float fan2Speed) {
    n.powerCapacity = capacity;
    n.powerStartDrainMin = startDrainMin;
    n.powerStartDrainMax = startDrainMax;
    n.powerRecharge = recharge;
    n.powerDrain = drain;
    n.powerDrainIncrement = drainIncrement;
    n.powerFanDrain = fanDrain;
    n.powerFanStartRatio = fanStartRatio;
    n.powerFanRatio = fanRatio;
    n.powerFanMax = fanMax;
    n.fan1MaxSpeed = fan1Speed;
    n.fan2MaxSpeed = fan2Speed;
}

void Dig(NightSettings& n, int bombTimer, int totalBlocks, int blockLives, int crackEffect,
         float hitSpeed, float afterHitDelay, float critChance) {
    n.bombTimer = bombTimer;
    n.totalBlocks = totalBlocks;
    n.blockLives = blockLives;
    n.blockCrackEffect = crackEffect;
    n.pickAxeHitSpeed = hitSpeed;
    n.pickAxeAfterHitDelay = afterHitDelay;
    n.blockCritChance = critChance;
}

void Monster(NightSettings& n, float increment, float tunnelsDecrement, float torchMin,
             float torchMax, float torchTreshold, float scareOff, float scareOffBonus,
             float scareOffDelay, float scareTreshold, float scareChance, float scareTimer) {
    n.monsterMeterIncrement = increment;
    n.monsterMeterTunnelsDecrement = tunnelsDecrement;
    n.monsterMeterTorchMinIncrement = torchMin;
    n.monsterMeterTorchMaxIncrement = torchMax;
    n.monsterMeterTorchTreshold = torchTreshold;
    n.monsterMeterScareOff = scareOff;
    n.monsterMeterScareOffBonus = scareOffBonus;
    n.monsterMeterScareOffDelay = scareOffDelay;
    n.monsterMeterScareTreshold = scareTreshold;
    n.monsterMeterScareChance = scareChance;
    n.monsterMeterScareTimer = scareTimer;
}

std::array<NightSettings, kNightCount> MakeRecords() {
    std::array<NightSettings, kNightCount> nights;

    // Night 1: a deep fuel stock, full torches burning slowly, rare gusts, air that lasts and a
    // battery that forgives long cranking; a short wall of soft rock; the monster is slow to wake.
    nights[0] = Night(1000, 15, 0, 1, 70, false, 100, {100, 100, 100, 100}, {100, 100, 100, 100},
                      {0.35f, 0.35f, 0.35f, 0.35f});
    Wind(nights[0], 40, 70, 35);
    Air(nights[0], 100, 100, 0.5f, 1, 3.5f, 50, 25);
    VentEngine(nights[0], 100, 40, 65, 2, 1.25f, 0.05f, 0.4f, 0.35f, 0.6f, 2, 360, 300);
    Dig(nights[0], 300, 4, 3, 1, 0.5f, 0.25f, 10);
    Monster(nights[0], 0.08f, 0.1f, 0.05f, 0.3f, 30, 20, 10, 6, 80, 20, 8);

    // Night 2: less spare fuel and torches that burn faster; gusts twice as likely; the wall is
    // deeper and a block takes a hit more.
    nights[1] = Night(850, 14, 0, 1.2f, 70, false, 100, {100, 100, 100, 100}, {100, 100, 100, 100},
                      {0.45f, 0.45f, 0.45f, 0.45f});
    Wind(nights[1], 30, 60, 50);
    Air(nights[1], 95, 100, 0.6f, 1, 3.4f, 50, 25);
    VentEngine(nights[1], 100, 42, 67, 1.9f, 1.3f, 0.055f, 0.45f, 0.35f, 0.6f, 2, 380, 320);
    Dig(nights[1], 330, 6, 4, 1, 0.5f, 0.25f, 9);
    Monster(nights[1], 0.1f, 0.1f, 0.06f, 0.35f, 32, 20, 10, 6, 78, 25, 8);

    // Night 3: the torches start uneven and one is small, so the player must watch them apart;
    // the air thins quicker and the battery recharges slower.
    nights[2] = Night(750, 12, 0.1f, 1.4f, 72, true, 90, {100, 70, 90, 60}, {100, 80, 100, 90},
                      {0.5f, 0.55f, 0.5f, 0.55f});
    Wind(nights[2], 25, 50, 60);
    Air(nights[2], 90, 100, 0.7f, 0.9f, 3.3f, 55, 28);
    VentEngine(nights[2], 100, 45, 70, 1.75f, 1.35f, 0.06f, 0.5f, 0.33f, 0.58f, 2, 400, 340);
    Dig(nights[2], 360, 8, 4, 2, 0.55f, 0.28f, 8);
    Monster(nights[2], 0.12f, 0.09f, 0.07f, 0.4f, 35, 18, 9, 7, 75, 30, 7);

    // Night 4: a thin stock poured in slowly, hungry torches, frequent gusts; engine starts cost
    // more and overload sooner; the monster stirs fast and scares less easily.
    nights[3] = Night(650, 10, 0.15f, 1.6f, 75, true, 85, {80, 60, 85, 55}, {90, 75, 95, 80},
                      {0.6f, 0.65f, 0.6f, 0.7f});
    Wind(nights[3], 20, 40, 70);
    Air(nights[3], 85, 100, 0.8f, 0.85f, 3.2f, 55, 30);
    VentEngine(nights[3], 100, 48, 72, 1.6f, 1.4f, 0.07f, 0.55f, 0.32f, 0.55f, 2, 420, 360);
    Dig(nights[3], 390, 10, 5, 2, 0.6f, 0.3f, 7);
    Monster(nights[3], 0.14f, 0.08f, 0.08f, 0.45f, 38, 16, 8, 8, 72, 35, 6);

    // Night 5: barely enough fuel for the night, torches that start low and burn fast, a gust
    // almost every check, air that runs out in minutes, a weak battery, the deepest wall of
    // the hardest rock, and a monster that strikes at the first chance.
    nights[4] = Night(550, 8, 0.2f, 1.8f, 78, true, 75, {70, 50, 75, 45}, {80, 70, 85, 70},
                      {0.7f, 0.75f, 0.7f, 0.8f});
    Wind(nights[4], 15, 30, 80);
    Air(nights[4], 80, 100, 0.9f, 0.8f, 3.0f, 60, 32);
    VentEngine(nights[4], 90, 50, 75, 1.4f, 1.5f, 0.08f, 0.6f, 0.3f, 0.52f, 2, 440, 380);
    Dig(nights[4], 420, 12, 6, 2, 0.65f, 0.32f, 6);
    Monster(nights[4], 0.16f, 0.07f, 0.1f, 0.5f, 40, 14, 7, 9, 70, 40, 5);
    return nights;
}

}  // namespace

const std::array<NightSettings, kNightCount>& NightRecords() {
    static const std::array<NightSettings, kNightCount> records = MakeRecords();
    return records;
}

}  // namespace gk::content
