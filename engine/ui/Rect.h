#pragma once
// An axis-aligned rectangle: x, y of its bottom-left corner, width and height.

#include <glm/glm.hpp>

namespace gk {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    [[nodiscard]] glm::vec2 Min() const { return {x, y}; }
    [[nodiscard]] glm::vec2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 Size() const { return {width, height}; }
    [[nodiscard]] glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included; a rectangle of negative size holds nothing.
    [[nodiscard]] bool Contains(glm::vec2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    // The part both rectangles cover; of negative size (holding nothing) when they do not meet.
    [[nodiscard]] Rect Intersection(const Rect& other) const {
        return MinMax(glm::max(Min(), other.Min()), glm::min(Max(), other.Max()));
    }
    [[nodiscard]] bool Overlaps(const Rect& other) const {
        const Rect both = Intersection(other);
        return both.width > 0.0f && both.height > 0.0f;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace gk
