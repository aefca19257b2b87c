#pragma once
// Pulses the size of the UI element it sits on between two scales, each times a factor that
// other components may set (the shake hands it a pair). Switching it on starts a pulse from its
// minimum with both factors at 1; switching it off snaps the element back to its first-frame
// scale.
#include <glm/glm.hpp>
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace gk {

class ScalePulseUIObject : public Component {
public:
    glm::vec3 scaleMin{1.0f, 1.0f, 1.0f};
    glm::vec3 scaleMax{1.0f, 1.0f, 1.0f};
    float pulseDuration = 1.0f;
    float minScaleFactor = 1.0f;
    float maxScaleFactor = 1.0f;
    Handle<RectTransform> myRect;
    float t = 0.0f;
    float p = 0.0f;  // the pulse's own clock, seconds
    glm::vec3 originalScale{0.0f};

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gk
