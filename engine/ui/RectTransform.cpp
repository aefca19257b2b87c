/*
 * Turns anchors, offsets and scale into pixel rectangles on the screen. Each query recomputes the
 * placement by climbing to the nearest ancestor with a RectTransform, which does the same in turn
 * until a root canvas or the bare screen ends the chain. Nothing is cached, so changes show at
 * once, but each call costs a walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace gk {

void RectTransform::SetOffsetMin(glm::vec2 value) {
    // Read before sizeDelta changes, since OffsetMax depends on it. With pivot 0.5, size 100 and
    // position 0, moving the minimum from -50 to -30 gives size 80 and position 10, and the
    // maximum stays at 50.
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
    // PixelScale includes the element's own scale, so dividing by it cancels that scale out of the
    // size.
    const glm::vec2 size = placed.Size() / scale;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    return Place().rect;
}

glm::vec2 RectTransform::PixelScale() const {
    return Place().scale;
}

glm::vec2 RectTransform::ParentPixelScale() const {
    return ParentPlace().scale;
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    const Placed placed = Place();
    return placed.rect.Min() + placed.rect.Size() * pivot + local * placed.scale;
}

// The inverse of LocalToScreenPoint; both measure from the pivot's place on the screen.
glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screen) const {
    const Placed placed = Place();
    return (screen - placed.rect.Min() - placed.rect.Size() * pivot) / placed.scale;
}

RectTransform::Placed RectTransform::Place() const {
    return PlaceIn(ParentPlace());
}

RectTransform::Placed RectTransform::ParentPlace() const {
    for (const Transform* at = GetTransform().GetParent(); at; at = at->GetParent()) {
        if (const auto* parentRect = at->GetGameObject().GetComponent<RectTransform>())
            return parentRect->Place();
    }
    // No ancestor has a rectangle: the whole screen serves as parent, at one pixel per unit.
    const glm::vec2 screen = glm::vec2(GetEngine().GetPlatform().ScreenSize());
    return {{0.0f, 0.0f, screen.x, screen.y}, glm::vec2(1.0f)};
}

RectTransform::Placed RectTransform::PlaceIn(const Placed& parent) const {
    const SceneObject& self = GetGameObject();
    // A canvas nested under another is placed like an ordinary element.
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
    // Anchors scale with the parent's pixel span, while offsets are in canvas units and need the
    // parent's scale. In a parent 1000 pixels wide at scale 2, a centred element of size 100 spans
    // 400 to 600; a local scale of 0.5 shrinks it about a central pivot to 450 to 550 and hands
    // scale 1 to its children.
    const glm::vec2 min = origin + span * anchorMin + OffsetMin() * parent.scale;
    const glm::vec2 max = origin + span * anchorMax + OffsetMax() * parent.scale;
    const glm::vec2 own = glm::vec2(self.GetTransform().LocalScale());
    const glm::vec2 pivotPoint = min + (max - min) * pivot;
    return {
        Rect::MinMax(pivotPoint + (min - pivotPoint) * own, pivotPoint + (max - pivotPoint) * own),
        parent.scale * own};
}

}  // namespace gk
