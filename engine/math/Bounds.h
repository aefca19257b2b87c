#pragma once
// An axis-aligned box: a mesh's bounds, in its own space or moved into the world. The renderer
// culls draws and lights by these.

#include <algorithm>

#include <glm/glm.hpp>

namespace gk {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    [[nodiscard]] glm::vec3 Center() const { return (min + max) * 0.5f; }
    [[nodiscard]] bool Contains(glm::vec3 point) const {
        return glm::all(glm::greaterThanEqual(point, min)) &&
               glm::all(glm::lessThanEqual(point, max));
    }
    // The squared distance from a point to the nearest point of the box (0 inside it).
    [[nodiscard]] float SquaredDistanceTo(glm::vec3 point) const {
        const glm::vec3 outside =
            glm::max(min - point, glm::vec3(0.0f)) + glm::max(point - max, glm::vec3(0.0f));
        return glm::dot(outside, outside);
    }
    // The box around this one moved by the matrix (its eight corners, taken through it).
    [[nodiscard]] Bounds Transformed(const glm::mat4& matrix) const {
        // Per axis, the extremes of the rotated and scaled box come from each column's sign.
        const glm::vec3 translation(matrix[3]);
        Bounds out{translation, translation};
        for (int column = 0; column < 3; ++column) {
            const glm::vec3 axis(matrix[column]);
            const glm::vec3 a = axis * min[column], b = axis * max[column];
            out.min += glm::min(a, b);
            out.max += glm::max(a, b);
        }
        return out;
    }
};

}  // namespace gk
