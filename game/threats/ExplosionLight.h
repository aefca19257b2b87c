#pragma once
// A full-screen flash: an image whose alpha follows a curve over `speed` seconds, after which
// it removes its object, switches itself off, or (with both flags off) flashes again.
//
// With reduced flashes (the player's setting) the light rises once to the curve's peak and
// falls once, never flickering on the way (each moment takes the lower of the highest value
// before it and the highest after it), and a flash lasts at least a second.
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/ui/UiImage.h"

namespace gk {

class ExplosionLight : public Component {
public:
    Handle<UiImage> myLightImage;
    AnimationCurve lightFlashCurve;
    float speed = 2.0f;
    bool destroyOnFinish = true;
    bool disableOnFinish = false;
    float timer = 0.0f;
    bool isActive = false;
    Color color;

    static constexpr float kReducedFlashSeconds = 1.0f;

    // Starts or stops the flash; the image is shown exactly while it runs.
    void SetActive(bool state);
    // The curve at time u with its flicker taken out: one rise to its peak and one fall.
    [[nodiscard]] static float SingleRise(const AnimationCurve& curve, float u);

    void Update() override;
};

}  // namespace gk
