#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace gk {

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 max = OffsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 min = OffsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

Rect RectTransform::LocalRect() const {
    const Rect placed = ScreenRect();
    const glm::vec2 scale = PixelScale();
    const glm::vec2 size = placed.Size() / scale;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const { return Place().rect; }

glm::vec2 RectTransform::PixelScale() const { return Place().scale; }

RectTransform::Placed RectTransform::Place() const {
    const SceneObject& self = GetGameObject();
    Placed parent;
    const RectTransform* parentRect = nullptr;
    for (const Transform* at = self.GetTransform().GetParent(); at; at = at->GetParent()) {
        if ((parentRect = at->GetGameObject().GetComponent<RectTransform>())) break;
    }
    if (parentRect) {
        parent = parentRect->Place();
    } else {
        const glm::vec2 screen = glm::vec2(GetEngine().GetPlatform().ScreenSize());
        parent = {{0.0f, 0.0f, screen.x, screen.y}, glm::vec2(1.0f)};
    }
    return PlaceIn(parent);
}

RectTransform::Placed RectTransform::PlaceIn(const Placed& parent) const {
    const SceneObject& self = GetGameObject();
    if (const Canvas* canvas = self.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        const float factor = canvas->ScaleFactor();
        return {canvas->PixelRect(), glm::vec2(factor)};
    }
    return PlaceInParent(parent);
}

RectTransform::Placed RectTransform::PlaceInParent(const Placed& parent) const {
    const SceneObject& self = GetGameObject();
    const glm::vec2 origin = parent.rect.Min();
    const glm::vec2 span = parent.rect.Size();
    const glm::vec2 min = origin + span * anchorMin + OffsetMin() * parent.scale;
    const glm::vec2 max = origin + span * anchorMax + OffsetMax() * parent.scale;
    const glm::vec2 own = glm::vec2(self.GetTransform().LocalScale());
    const glm::vec2 pivotPoint = min + (max - min) * pivot;
    return {Rect::MinMax(pivotPoint + (min - pivotPoint) * own, pivotPoint + (max - pivotPoint) * own),
            parent.scale * own};
}

}  // namespace gk
