/*
 * Translates between a scroll view's position, given as a share from 0 to 1 per axis, and the
 * anchored position of its content. Reading and writing both begin with Measure, which takes the
 * two screen rectangles afresh, so no scroll position is stored and content moved by other means
 * shows in the next read. A drag works from the position saved when it began and ends in
 * SetNormalizedPosition, the one place here that moves the content and announces it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace gk {

namespace {

// Less than this much content beyond the viewport, in pixels, counts as fitting: the rounding
// of a layout must not turn into a huge position.
constexpr float kFits = 0.01f;

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    return GetComponent<RectTransform>();
}

// With a viewport 100 wide at x 0 and content 300 wide at x -50, hidden is 200 and offset 50,
// which reads as position 0.25.
bool ScrollRect::Measure(glm::vec2& hidden, glm::vec2& offset) const {
    const RectTransform* view = Viewport();
    const RectTransform* moving = content.Get();
    if (!view || !moving) return false;
    const Rect viewRect = view->ScreenRect();
    const Rect contentRect = moving->ScreenRect();
    hidden = contentRect.Size() - viewRect.Size();
    offset = viewRect.Min() - contentRect.Min();
    return true;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    glm::vec2 hidden, offset;
    if (!Measure(hidden, offset)) return glm::vec2(0.0f);
    glm::vec2 position(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // Fitting content gives a zero, tiny or negative hidden size, so this test also guards the
        // division.
        if (hidden[axis] > kFits) position[axis] = Clamp01(offset[axis] / hidden[axis]);
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    glm::vec2 hidden, offset;
    if (!Measure(hidden, offset)) return;
    RectTransform& moving = *content;
    // Measure works in screen pixels while anchoredPosition is in the parent's units, hence the
    // division by this scale below.
    const glm::vec2 unit = moving.ParentPixelScale();
    const bool on[2] = {horizontal, vertical};
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (!on[axis] || !std::isfinite(value[axis]) || hidden[axis] <= kFits || unit[axis] == 0.0f)
            continue;
        // With hidden 200 and offset 50, a value of 0.75 gives 50 - 150 = -100: the content goes
        // 100 pixels left and the offset becomes 150.
        const float shift = offset[axis] - Clamp01(value[axis]) * hidden[axis];
        if (shift == 0.0f) continue;
        moving.anchoredPosition[axis] += shift / unit[axis];
        moved = true;
    }
    // Listeners get the position measured again after the move, not the requested value, so
    // clamping and axes that stayed put are reflected. Moving both axes makes one call.
    if (moved) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::BeginDrag() {
    // Each Drag starts from this saved position and the whole pointer offset, so steps do not add
    // up rounding errors.
    dragStart = NormalizedPosition();
    dragging = true;
}

void ScrollRect::Drag(glm::vec2 pointerOffset) {
    if (!dragging) return;
    glm::vec2 hidden, offset;
    if (!Measure(hidden, offset)) return;
    // The content moves with the pointer, so the view moves the other way.
    glm::vec2 position = dragStart;
    for (int axis = 0; axis < 2; ++axis) {
        if (hidden[axis] > kFits) position[axis] -= pointerOffset[axis] / hidden[axis];
    }
    SetNormalizedPosition(position);
}

void ScrollRect::OnEnable() {
    if (RectTransform* view = Viewport()) view->SetClipsChildren(true);
}

void ScrollRect::OnDisable() {
    if (RectTransform* view = Viewport()) view->SetClipsChildren(false);
    // A pointer still held down may send more Drag calls after the view is enabled again; they do
    // nothing until the next BeginDrag.
    dragging = false;
}

}  // namespace gk
