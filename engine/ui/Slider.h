#pragma once
// A control with a value from 0 to 1 along its rectangle, left to right: a finger that presses it
// sets the value to where it touches and drags it along while it stays down (anywhere on the
// screen; the value stops at the ends). Every change is announced with the new value. The fill
// (a horizontally filled image) and the handle (anchored along the rectangle) show the value.
// With steps above 1 the value lands on one of that many evenly spaced stops, 0 and 1 included.

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Event.h"

namespace gk {

class RectTransform;
class UiImage;

class Slider : public Button {
public:
    Event<float> onValueChanged;
    Handle<UiImage> fill;
    Handle<RectTransform> handle;
    int steps = 0;

    [[nodiscard]] float Value() const { return value; }
    // Clamped to [0, 1] (and to the steps); announces the change only when the value changes.
    void SetValue(float wanted);
    void SetValueWithoutNotify(float wanted);
    // The value a touch at this screen point gives: its share of the way along the rectangle.
    [[nodiscard]] float ValueAt(glm::vec2 screenPoint) const;

    void PointerAt(glm::vec2 screenPoint) override;
    void OnEnable() override { ShowValue(); }

private:
    [[nodiscard]] float Snapped(float wanted) const;
    void ShowValue();

    float value = 0.0f;
};

}  // namespace gk
