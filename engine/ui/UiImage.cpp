/*
 * Works out which part of an image's screen rectangle to draw, by shrinking it along one axis to
 * the fill amount.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace gk {

void UiImage::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

Rect UiImage::FilledRect() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return {};
    Rect full = rect->ScreenRect();
    if (type != Type::Filled || fillMethod == FillMethod::Radial360) return full;
    const bool fromEnd = fillOrigin == FillOrigin::End;
    if (fillMethod == FillMethod::Horizontal) {
        const float width = full.width * fillAmount;
        // Keeps the far edge in place: x 10, width 200 and a fill of 0.25 give width 50 at x 160,
        // still ending at 210.
        if (fromEnd) full.x += full.width - width;
        full.width = width;
    } else {
        const float height = full.height * fillAmount;
        if (fromEnd) full.y += full.height - height;
        full.height = height;
    }
    return full;
}

}  // namespace gk
