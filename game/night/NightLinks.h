#pragma once
// What the night controller asks of the parts that other folders own: the torches, the fans and
// the wind, the progress object, the reward gate, the warning effects and the threats and tools
// that later stages add. Each is a component base with exactly the calls and fields the night
// uses, under the names those parts give them; the real component derives from its link (Torch
// from TorchLink, and so on), so the night is built and tested on its own and a missing part is
// a null handle that the night skips.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/night/NightSettings.h"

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

// The app-lifetime progress object: the night being played, the night table and the counters.
class PlayerPreferencesLink : public Component {
public:
    int CurrentNight = 0;
    int LastSceneryIndex = -1;
    std::array<NightSettings, 5> NightsSettings{};
    virtual void IncreaseOxygenAtZero() {}
    virtual void IncreaseOxygenAtMax() {}
    virtual void IncreaseFireman(float amount) { (void)amount; }
};

// The app-lifetime settings object; the night clears its retry mark when it starts.
class GamePreferencesLink : public Component {
public:
    bool didPressRetry = false;
};

// The reward gate: shows a rewarded video and calls its hooks (ended, then watched) within the
// call when it grants the reward at once.
class AdsControllerLink : public Component {
public:
    std::function<void()> OnVideoStarted;
    std::function<void()> OnVideoWatched;
    std::function<void()> OnVideoEnded;
    virtual void ShowRewardedAd(bool skippable, std::function<void()> onCompleted) = 0;
};

// The shake of a warning image.
class SmoothShakeLink : public Component {
public:
    virtual void InstantActive() = 0;
};

// The pulse of a warning image or control; only switched on and off by the night.
class ScalePulseLink : public Component {};

// The monster meter and scare director.
class MonsterControllerLink : public Component {
public:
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
