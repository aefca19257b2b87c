/*
 * Moves the anchored position towards a target that Apply recomputes from the curve each frame.
 */
#include "game/presentation/UITransform.h"

#include <cmath>

namespace gk {

void UITransform::ResetToStart() {
    _timer = 0.0f;
    if (_rectTransform) {
        // With a curve that starts at 0 this is exactly _from.
        _rectTransform->anchoredPosition =
            glm::vec2(_to) * _curve.Evaluate(0.0f) + glm::vec2(_from);
    }
}

void UITransform::ResetToEnd() {
    _timer = 1.0f;
    if (_rectTransform) _rectTransform->anchoredPosition = glm::vec2(_to) * _curve.Evaluate(1.0f);
}

void UITransform::Apply(float t) {
    if (!_rectTransform) return;
    // A zero duration makes the progress infinite: the play's final target then stands.
    if (!std::isfinite(t)) t = 1.0f;
    const glm::vec2 from(_from);
    const glm::vec2 to(_to);
    // Going forward from 0 to 100 with a curve value of 0.5 at t = 0.5, the target is 50; an
    // element still at 0 then moves to 12.5.
    const glm::vec2 target = _forward ? to * _curve.Evaluate(t) + from * (1.0f - t)
                                      : from * _curve.Evaluate(t) + to * (1.0f - t);
    glm::vec2& position = _rectTransform->anchoredPosition;
    position = position + (target - position) * 0.25f;
}

}  // namespace gk
