#pragma once
// Removes its object once it has lived strictly longer than timeToLive seconds of game time.
#include "engine/core/Component.h"

namespace gk {

class SelfDestruct : public Component {
public:
    float timeToLive = 3.0f;
    float timer = 0.0f;

    void Update() override;
};

}  // namespace gk
