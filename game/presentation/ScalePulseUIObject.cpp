/*
 * Start records the resting scale, Update drives the pulse from p, and OnDisable restores that
 * scale.
 */
#include "game/presentation/ScalePulseUIObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace gk {

void ScalePulseUIObject::Start() {
    myRect = GetComponent<RectTransform>();
    originalScale = GetTransform().LocalScale();
}

void ScalePulseUIObject::Update() {
    // With pulseDuration 2, p = 3 gives a PingPong of 1 and t = 0.5. Reading p before advancing it
    // makes the first frame use 0, the minimum.
    t = PingPong(p, pulseDuration) / pulseDuration;
    p += GetEngine().time.DeltaTime();
    if (myRect) {
        myRect->GetTransform().SetLocalScale(
            Lerp(scaleMin * minScaleFactor, scaleMax * maxScaleFactor, t));
    }
}

void ScalePulseUIObject::OnEnable() {
    minScaleFactor = 1.0f;
    maxScaleFactor = 1.0f;
}

void ScalePulseUIObject::OnDisable() {
    if (myRect) myRect->GetTransform().SetLocalScale(originalScale);
    t = 0.0f;
    p = 0.0f;
}

}  // namespace gk
