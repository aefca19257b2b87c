/*
 * Finds the main camera and maps points between the world and the screen. Each call works from the
 * current transform and platform screen size and caches nothing, so results follow a resize or a
 * move at once. The matrices and the pixel rays both use VerticalFieldOfView, which keeps drawing
 * and picking in agreement.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace gk {

Camera* Camera::Main(Engine& engine) {
    for (SceneObject* object : engine.scene.FindObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsEnabled()) return camera;
        }
    }
    return nullptr;
}

// At least 1 each way, so Aspect and the pixel conversions never divide by zero.
glm::ivec2 Camera::PixelSize() const {
    return glm::max(GetEngine().GetPlatform().ScreenSize(), glm::ivec2(1));
}

float Camera::Aspect() const {
    const glm::ivec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

float Camera::VerticalFieldOfView() const {
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    const float aspect = Aspect();
    if (narrowestAspect <= 0.0f || aspect >= narrowestAspect) return fov;
    // Keeps the half width seen at the narrowest shape. With a field of 60 degrees, a narrowest
    // aspect of 4:3 and a square screen, it is 0.577 x 1.333 = 0.770, and the view widens to about
    // 75.2 degrees.
    const float halfWidth = std::tan(glm::radians(fov) * 0.5f) * narrowestAspect;
    return std::clamp(glm::degrees(2.0f * std::atan(halfWidth / aspect)), 1e-3f, 179.0f);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The camera's pose without its scale, inverted.
    glm::mat4 pose = glm::mat4_cast(t.Rotation());
    pose[3] = glm::vec4(t.Position(), 1.0f);
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Left-handed: what lies along +z in view space is in front of the camera.
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView()), Aspect(), nearClipPlane,
                                 farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const glm::vec2 size(PixelSize());
    // clip.w is the depth along forward, so a point level with the camera has no projection and
    // gets the screen's centre. A point behind is still divided, but comes out mirrored; its
    // negative z tells it apart.
    if (std::abs(clip.w) < 1e-12f) return {size * 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc * 0.5f + 0.5f) * size, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 forward = GetTransform().Forward();
    // The ray's direction has a forward part of at least cos(fov/2); z is measured along forward.
    return ray.origin + ray.direction * (screen.z / glm::dot(ray.direction, forward));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 size(PixelSize());
    const glm::vec2 ndc = screen / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
    // A point on the plane one unit ahead: the screen's centre gives (0, 0, 1), its top edge y =
    // tanHalf.
    const glm::vec3 viewDirection(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    return {t.Position(), glm::normalize(t.Rotation() * viewDirection)};
}

}  // namespace gk
