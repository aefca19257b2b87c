/*
 * Update advances timer as a fraction of the flash, from 0 to 1, and writes the curve's value into
 * the image's alpha. At the end it resets timer and then destroys, disables or repeats, with
 * destruction taking precedence.
 */
#include "game/threats/ExplosionLight.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {

void ExplosionLight::SetActive(bool state) {
    isActive = state;
    if (myLightImage) myLightImage->SetEnabled(state);
}

// Samples 65 evenly spaced points, both ends included. For values 0, 1, 0.3, 0.8, 0, the dip at
// 0.3 has 1 before it and 0.8 after it, so it becomes 0.8.
float ExplosionLight::SingleRise(const AnimationCurve& curve, float u) {
    constexpr int kSteps = 64;
    float before = curve.Evaluate(u), after = before;
    for (int step = 0; step <= kSteps; ++step) {
        const float at = static_cast<float>(step) / kSteps;
        const float value = curve.Evaluate(at);
        if (at <= u) before = std::max(before, value);
        if (at >= u) after = std::max(after, value);
    }
    return std::min(before, after);
}

void ExplosionLight::Update() {
    if (!isActive) return;
    const bool reduced = PlayerPreferences::FlashesReduced();
    // A speed of 0.25 normally ends in a quarter of a second; reduced, the divisor becomes 1.
    timer +=
        GetEngine().time.DeltaTime() / (reduced ? std::max(speed, kReducedFlashSeconds) : speed);
    if (myLightImage) {
        // The colour is read back each frame so that only alpha is changed.
        color = myLightImage->color;
        color.a = reduced ? SingleRise(lightFlashCurve, timer) : lightFlashCurve.Evaluate(timer);
        myLightImage->color = color;
    }
    if (timer >= 1.0f) {
        timer = 0.0f;
        if (destroyOnFinish) {
            SetActive(false);
            Destroy(GetGameObject());
        } else if (disableOnFinish) {
            SetActive(false);
        }
    }
}

}  // namespace gk
