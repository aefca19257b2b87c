/*
 * Projects the followed object to the screen each frame and places the element there.
 */
#include "game/presentation/UIFollow.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace gk {

void UIFollow::Awake() {
    myRectT = GetComponent<RectTransform>();
}

void UIFollow::Update() {
    Camera* camera = Camera::Main(GetEngine());
    if (!camera || !objectToFollow || !canvasRectT || !myRectT) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(objectToFollow->Position());
    // On an 800 by 600 canvas, screen point (400, 300) becomes (0, 0).
    myRectT->anchoredPosition = glm::vec2(screen) - canvasRectT->LocalRect().Size() * 0.5f;
}

}  // namespace gk
