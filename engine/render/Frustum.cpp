#include "engine/render/Frustum.h"

namespace gk {

Frustum::Frustum(const glm::mat4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others (a point is in
    // clip space when -w <= x, y, z <= w).
    const glm::vec4 x{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 y{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 z{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 w{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const glm::vec4& plane : planes) {
        // The box's corner farthest along the plane's inward normal.
        const glm::vec3 normal(plane);
        const glm::vec3 corner =
            glm::mix(bounds.min, bounds.max, glm::greaterThan(normal, glm::vec3(0.0f)));
        if (glm::dot(normal, corner) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace gk
