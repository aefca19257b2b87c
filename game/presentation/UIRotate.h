#pragma once
// Spins a transform by a fixed Euler step every frame (per frame, not per second).
#include <glm/glm.hpp>
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace gk {

class UIRotate : public Component {
public:
    Handle<Transform> _rectTransform;
    glm::vec3 _rotationVector{0.0f};

    void Update() override;
};

}  // namespace gk
