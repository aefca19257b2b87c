#pragma once
// The gusts as the night sets them up.

#include "engine/core/Component.h"

namespace gk {

class WindLink : public Component {
public:
    float windTimeoutMin = 0.0f;
    float windTimeoutMax = 0.0f;
    float windChance = 0.0f;
};

}  // namespace gk
