#include "game/threats/ExplosionLight.h"

#include "engine/core/Engine.h"

namespace gk {

void ExplosionLight::SetActive(bool state) {
    isActive = state;
    if (myLightImage) myLightImage->SetEnabled(state);
}

void ExplosionLight::Update() {
    if (!isActive) return;
    timer += GetEngine().time.DeltaTime() / speed;
    if (myLightImage) {
        color = myLightImage->color;
        color.a = lightFlashCurve.Evaluate(timer);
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
