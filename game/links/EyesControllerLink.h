#pragma once
// The eyes in the tunnels as the scare button reaches them.

#include "engine/core/Component.h"

namespace gk {

class EyesControllerLink : public Component {
public:
    // True when eyes were chased away in that tunnel (0..3).
    virtual bool VanishEyes(int tunnelID) = 0;
};

}  // namespace gk
