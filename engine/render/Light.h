#pragma once
// A point light: colour, intensity and range, lighting what lies within its range.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace gk {

class Light final : public Component {
public:
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
};

}  // namespace gk
