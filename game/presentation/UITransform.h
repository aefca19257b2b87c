#pragma once
// Slides a UI element's anchored position between two points. The curve weights the
// destination, the source falls off linearly, and the element eases a quarter of the remaining
// way to that target each frame, so it is still short of the target when the play ends.
// There is no first-frame step: _playOnStart does nothing here.
#include <glm/glm.hpp>
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/UIEffect.h"

namespace gk {

class UITransform : public UIEffect {
public:
    Handle<RectTransform> _rectTransform;
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};
    AnimationCurve _curve;

    UITransform() { _resetOnStart = true; }
    void Play(float delay, bool forward, Action onStartAction = {}, Action onEndAction = {},
              bool keepAction = false) override {
        UIEffect::Play(delay, forward, std::move(onStartAction), std::move(onEndAction),
                       keepAction);
    }
    void ResetToStart() override;
    void ResetToEnd() override;

protected:
    void Apply(float t) override;
};

}  // namespace gk
