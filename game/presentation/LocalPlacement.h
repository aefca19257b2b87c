#pragma once
// Where a component's object sits in its parent, as the motion components move it. A UI element
// is placed by its rect transform's anchored position (the transform's position is not used for
// UI), so there x and y are the anchored position and z the transform's local z; anything else
// uses the transform's local position.
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace gk {

[[nodiscard]] inline glm::vec3 GetLocalPlacement(const Component& component) {
    const glm::vec3 local = component.GetTransform().LocalPosition();
    if (const auto* rect = component.GetComponent<RectTransform>()) {
        return {rect->anchoredPosition, local.z};
    }
    return local;
}

inline void SetLocalPlacement(const Component& component, glm::vec3 value) {
    Transform& transform = component.GetTransform();
    if (auto* rect = component.GetComponent<RectTransform>()) {
        rect->anchoredPosition = glm::vec2(value);
        transform.SetLocalPosition(
            {transform.LocalPosition().x, transform.LocalPosition().y, value.z});
        return;
    }
    transform.SetLocalPosition(value);
}

}  // namespace gk
