/*
 * Adds _rotationVector to the local Euler angles and writes the rotation back.
 */
#include "game/presentation/UIRotate.h"

#include "engine/math/Rotation.h"

namespace gk {

void UIRotate::Update() {
    if (!_rectTransform) return;
    _rectTransform->SetLocalRotation(Euler(_rectTransform->LocalEulerAngles() + _rotationVector));
}

}  // namespace gk
