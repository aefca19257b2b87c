/*
 * Drives the scale of up to two targets from UIEffect's clock. The base's Update calls Apply,
 * which interpolates between _from and _to in the current direction, and SetScale writes the
 * result to whichever handles are set.
 */
#pragma once
// Scales a rect transform and a transform from one scale to another, linearly in time.
#include <glm/glm.hpp>
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/UIEffect.h"

namespace gk {

class UIScale : public UIEffect {
public:
    Handle<RectTransform> _rectTransform;
    Handle<Transform> _transform;
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};

    UIScale() { _resetOnStart = true; }
    void Play(float delay, bool forward, Action onStartAction = {}, Action onEndAction = {},
              bool keepAction = false) override {
        UIEffect::Play(delay, forward, std::move(onStartAction), std::move(onEndAction),
                       keepAction);
    }
    // UIEffect::Play calls this before a forward run and ResetToEnd before a backward one, so a
    // delayed tween waits at its starting scale.
    void ResetToStart() override { SetScale(_from); }
    void ResetToEnd() override { SetScale(_to); }
    void PlayForward() override { Play(0.0f, true); }
    void PlayBackwards() override { Play(0.0f, false); }
    void Start() override;

protected:
    void Apply(float t) override;

private:
    void SetScale(glm::vec3 scale);
};

}  // namespace gk
