#pragma once
// A scroll view: its own rectangle is the viewport, and the content (a rectangle larger than it,
// usually its child) slides behind it. What lies under the view draws and takes touches only
// inside the viewport.
//
// The normalised position says which part of the content shows, per axis over the content's
// size minus the viewport's: 0 shows the left or bottom edge, 1 the right or top edge. It is
// clamped to [0, 1]; an axis whose content fits in the viewport reads 0 and does not move; an
// axis switched off stays where it is, also when set directly; a value that is not a finite
// number is ignored. Setting it moves the content's anchored position.
//
// The viewport clips while the view is enabled, so its object needs its RectTransform before
// the ScrollRect is added.
//
// Drags come from UiSystem: a pointer that goes down on the view (or on anything under it)
// and moves past UiSystem::kDragThreshold drags it, keeping the content under the pointer
// within the content's ends.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace gk {

class RectTransform;

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    // Heard with the new position whenever the content moves (set or dragged).
    Event<glm::vec2> onValueChanged;

    [[nodiscard]] glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    // The view's own rectangle; null when the object has none.
    [[nodiscard]] RectTransform* Viewport() const;

    // A drag by a pointer now offset by pointerOffset pixels from where it went down: the
    // content follows it from where it was when the drag began.
    void BeginDrag();
    void Drag(glm::vec2 pointerOffset);
    void EndDrag() { dragging = false; }
    [[nodiscard]] bool IsDragging() const { return dragging; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Content size minus viewport size in pixels, and how far the viewport's lower left corner
    // is from the content's; false without a content or a viewport.
    bool Measure(glm::vec2& hidden, glm::vec2& offset) const;

    glm::vec2 dragStart{0.0f};
    bool dragging = false;
};

}  // namespace gk
