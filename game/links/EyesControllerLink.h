#pragma once
// The eyes in the tunnels as the scare button and the menu reach them, and as a pair of eyes
// tells its spawner that it is gone.

#include "engine/core/Component.h"

namespace gk {

class EyesControllerLink : public Component {
public:
    // Chases away the eyes of that tunnel's zone (0..3); true when any of them were active.
    virtual bool VanishEyes(int tunnelID) = 0;
    // No more eyes come (those out carry on).
    virtual void Deactivate() = 0;
    // A pair of that zone was removed.
    virtual void EyesDestroyed(int spawnIndex) = 0;
};

}  // namespace gk
