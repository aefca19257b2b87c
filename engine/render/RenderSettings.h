#pragma once
// The scene-wide look: linear fog and the ambient light.

#include "engine/math/Color.h"

namespace gk {

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Linear fog: none at the start distance, full fog colour from the end distance on.
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace gk
