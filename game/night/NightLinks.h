#pragma once
// What the night asks of the parts that other folders own: the torches, the fans and the wind,
// and the threats and tools that join the night later (the monster director, the eyes, the rock
// face, the pickaxe and the bomb). Each is a component base with exactly the calls and fields
// the night uses, under the names those parts give them; the real component derives from its
// link (Torch from TorchLink, MonsterController from MonsterControllerLink, and so on), so the
// night is built and tested on its own and a missing part is a null handle that it skips.

#include "engine/core/Component.h"

namespace gk {

class Transform;

// A tunnel torch.
class TorchLink : public Component {
public:
    float fuelCapacity = 100.0f;
    float fuelConsumption = 1.0f;
    float fuel = 0.0f;

    virtual void AddFuel(float value) = 0;
    [[nodiscard]] virtual float GetFuel() const = 0;
    [[nodiscard]] virtual bool IsWinded() const = 0;
    [[nodiscard]] virtual int MyID() const = 0;
    [[nodiscard]] virtual bool IsLit() const = 0;
    virtual void TurnOn() = 0;
    virtual void TurnOff(bool byWind) = 0;
    // Shows or hides the torch's fuel bar.
    virtual void SetActive(bool state) = 0;
    // Where the add-fuel hint hangs; may be null.
    [[nodiscard]] virtual Transform* UiPivot() const = 0;
};

// The vent fans.
class FanMachineLink : public Component {
public:
    float fan1MaxSpeed = 0.0f;
    float fan2MaxSpeed = 0.0f;
    virtual void UpdateFans(float extSpeedCoeff) = 0;
    virtual void Overcharged() = 0;
};

// The gusts that blow torches out.
class WindLink : public Component {
public:
    float windTimeoutMin = 0.0f;
    float windTimeoutMax = 0.0f;
    float windChance = 0.0f;
};

// The monster meter and scare director.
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
    virtual void LowerScare(bool bonusActive) = 0;
};

// The eyes in the tunnels.
class EyesControllerLink : public Component {
public:
    // True when eyes were chased away in that tunnel (0..3).
    virtual bool VanishEyes(int tunnelID) = 0;
};

// The rock face.
class BlockLink : public Component {};
class BlockControllerLink : public Component {
public:
    bool isActive = false;
    int currentBlockProgress = 0;
    int targetBlockProgress = 0;
    int blockLives = 0;
    int blockCrackEffect = 0;
    [[nodiscard]] virtual bool IsBlockActive(const BlockLink& block) const = 0;
};

class PickAxeLink : public Component {
public:
    float hitSpeed = 0.0f;
    float afterHitDelay = 0.0f;
    [[nodiscard]] virtual bool IsReadyToHit() const = 0;
    virtual void HitBlock(BlockLink& block) = 0;
    virtual void SetActive(bool state) = 0;
};

class BombControllerLink : public Component {
public:
    int bombTimer = 0;
    bool isSet = false;
    virtual void SetActive(bool state) = 0;
};

}  // namespace gk
