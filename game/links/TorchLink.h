#pragma once
// A tunnel torch as the night, the wind and the monster see it. fuelCapacity (most fuel held),
// fuelConsumption (burnt per second) and fuel (burning now) are written by the night at its start
// and read each frame.

#include "engine/core/Component.h"

namespace gk {

class Transform;

class TorchLink : public Component {
public:
    float fuelCapacity = 100.0f;
    float fuelConsumption = 1.0f;
    float fuel = 0.0f;

    virtual void AddFuel(float value) = 0;
    // Fuel in the flame and still flowing in.
    [[nodiscard]] virtual float GetFuel() const = 0;
    // Fuel added and still flowing into the flame.
    [[nodiscard]] virtual float TargetFuel() const = 0;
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

}  // namespace gk
