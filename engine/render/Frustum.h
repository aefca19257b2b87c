#pragma once
// What a camera sees: the six planes of its view volume, taken from its projection times its
// view. The renderer leaves out draws whose bounds lie wholly outside it.

#include <array>

#include <glm/glm.hpp>

#include "engine/math/Bounds.h"

namespace gk {

class Frustum {
public:
    // From a projection (clip space x, y and z in [-w, w]) times a view matrix.
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box is wholly outside one of the planes: a box that crosses a corner
    // outside the volume may still read as seen, never the other way round.
    [[nodiscard]] bool Intersects(const Bounds& bounds) const;

private:
    std::array<glm::vec4, 6> planes;  // xyz points inwards; a point p is inside when xyz·p + w >= 0
};

}  // namespace gk
