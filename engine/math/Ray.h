#pragma once
// A ray: where it starts and which way it runs. A camera's ray through a screen point is one of
// these, and so is a line of sight.

#include <glm/glm.hpp>

namespace gk {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be unit length; casts normalise it

    [[nodiscard]] glm::vec3 GetPoint(float distance) const {
        float length = glm::length(direction);
        return length > 0.0f ? origin + direction * (distance / length) : origin;
    }
};

}  // namespace gk
