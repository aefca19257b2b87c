/*
 * Keeps a slider's value between 0 and 1 and mirrors it in an optional fill image and handle. A
 * pointer position becomes a share of the rectangle's width in ValueAt, then goes through
 * SetValue, which snaps it, stores it, updates the visuals and announces it. Both setters share
 * Snapped, so a silent change obeys the same limits.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace gk {

// A non-finite request returns the current value, which leaves the slider as it was. With 5 steps
// there are 4 gaps, so 0.6 becomes 2.4, rounds to 2 and lands on 0.5.
float Slider::Snapped(float wanted) const {
    if (!std::isfinite(wanted)) return value;
    wanted = std::clamp(wanted, 0.0f, 1.0f);
    if (steps > 1) {
        const float gaps = static_cast<float>(steps - 1);
        wanted = std::round(wanted * gaps) / gaps;
    }
    return wanted;
}

void Slider::SetValue(float wanted) {
    const float next = Snapped(wanted);
    // Compared after snapping, so a drag that stays nearest to the same stop is silent.
    if (next == value) return;
    value = next;
    ShowValue();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float wanted) {
    value = Snapped(wanted);
    ShowValue();
}

float Slider::ValueAt(glm::vec2 screenPoint) const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return value;
    const Rect on = rect->ScreenRect();
    // An empty rectangle has no direction to measure along, and its width would be a zero divisor.
    if (on.width <= 0.0f) return value;
    return std::clamp((screenPoint.x - on.x) / on.width, 0.0f, 1.0f);
}

void Slider::PointerAt(glm::vec2 screenPoint) {
    if (IsInteractable()) SetValue(ValueAt(screenPoint));
}

void Slider::ShowValue() {
    if (UiImage* image = fill.Get()) {
        image->type = UiImage::Type::Filled;
        image->fillMethod = UiImage::FillMethod::Horizontal;
        image->SetFillAmount(value);
    }
    if (RectTransform* rect = handle.Get()) {
        rect->anchorMin.x = value;
        rect->anchorMax.x = value;
    }
}

}  // namespace gk
