#pragma once
// A full-screen flash: an image whose alpha follows a curve over `speed` seconds, after which
// it removes its object, switches itself off, or (with both flags off) flashes again.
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

    // Starts or stops the flash; the image is shown exactly while it runs.
    void SetActive(bool state);

    void Update() override;
};

}  // namespace gk
