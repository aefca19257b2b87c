#pragma once
// The vent fans as the night drives them.

#include "engine/core/Component.h"

namespace gk {

class FanMachineLink : public Component {
public:
    float fan1MaxSpeed = 0.0f;
    float fan2MaxSpeed = 0.0f;
    // The fan power this frame, 0..the night's most; 0 stops the fans.
    virtual void UpdateFans(float extSpeedCoeff) = 0;
    // The vent engine overloaded.
    virtual void Overcharged() = 0;
};

}  // namespace gk
