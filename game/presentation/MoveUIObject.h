#pragma once
// Slides the element it sits on once by a fixed offset and leaves it there; switching it on
// again after the slide changes nothing.
#include <glm/glm.hpp>
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace gk {

class MoveUIObject : public Component {
public:
    glm::vec3 relativePos{1.0f, 1.0f, 1.0f};
    float moveDuration = 1.0f;
    Handle<RectTransform> myRect;
    float t = 0.0f;
    glm::vec3 originalPosition{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace gk
