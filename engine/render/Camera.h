#pragma once
// A perspective camera looking along its transform's forward (+z), with the conversions
// between the world and screen pixels ((0, 0) at the bottom left).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"

namespace gk {

class Engine;

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // On a screen narrower than this (width / height) the view widens until it spans across
    // what fieldOfView spans across at this shape: the sides of the picture stay and the top and
    // bottom gain. 0: the vertical field of view holds on every shape.
    float narrowestAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The enabled camera on an active object tagged "MainCamera"; null when there is none.
    [[nodiscard]] static Camera* Main(Engine& engine);

    [[nodiscard]] glm::ivec2 PixelSize() const;
    [[nodiscard]] float Aspect() const;
    // The vertical field of view on this screen, in degrees (fieldOfView, widened on a screen
    // narrower than narrowestAspect).
    [[nodiscard]] float VerticalFieldOfView() const;
    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix() const;

    // x and y in pixels, z the distance in front of the camera along its forward.
    [[nodiscard]] glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The point at pixel (x, y), z units in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screen) const;
};

}  // namespace gk
