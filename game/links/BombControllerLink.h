#pragma once
// The bomb as the night sets it up and reads its clock, and as a kill scare blows it.

#include "engine/core/Component.h"

namespace gk {

class BombControllerLink : public Component {
public:
    int bombTimer = 0;
    // Within this distance of the camera the blast kills.
    float bombKillDistance = 30.0f;
    bool isSet = false;
    // Brings the bomb to hand or puts it away.
    virtual void SetActive(bool state) = 0;
    // Sets it before the rock once the quota is broken.
    virtual void SetBomb() = 0;
    // The blast: at the end of the clock (effectOnly false) or as a scare's effect.
    virtual void Explode(bool effectOnly) = 0;
    // Out of play: the clock and the display stop.
    virtual void Stop() = 0;
};

}  // namespace gk
