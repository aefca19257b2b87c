/*
 * Converts the rectangle from screen pixels to units in the camera's space at the chosen depth,
 * then writes the object's local position and scale.
 */
#include "game/presentation/HoldOverRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace gk {

void HoldOverRect::LateUpdate() {
    if (!viewCamera || !rect || width <= 0.0f) return;
    const glm::vec2 screen = glm::vec2(GetEngine().GetPlatform().ScreenSize());
    if (screen.y <= 0.0f) return;
    // World units per pixel at that depth: the view's height there over the screen's.
    const float halfHeight =
        depth * std::tan(glm::radians(viewCamera->VerticalFieldOfView()) * 0.5f);
    // With a 90 degree view at depth 1, halfHeight is 1, so on a screen 1000 pixels high one pixel
    // is 0.002 units.
    const float unitsPerPixel = 2.0f * halfHeight / screen.y;
    const Rect r = rect->ScreenRect();
    const glm::vec2 left{r.x, r.y + r.height * 0.5f};
    const glm::vec2 fromCentre = left - screen * 0.5f;
    Transform& transform = GetTransform();
    transform.SetLocalPosition({fromCentre.x * unitsPerPixel, fromCentre.y * unitsPerPixel, depth});
    // At 0.002 units per pixel a 500 pixel rectangle spans 1 unit, so a width of 2 gives scale
    // 0.5.
    transform.SetLocalScale(glm::vec3(r.width * unitsPerPixel / width));
}

}  // namespace gk
