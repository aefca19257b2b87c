/*
 * Interpolates from the local placement captured in Start to that placement plus relativePos, with
 * t growing by each frame's share of moveDuration.
 */
#include "game/presentation/MoveUIObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "game/presentation/LocalPlacement.h"

namespace gk {

void MoveUIObject::Start() {
    myRect = GetComponent<RectTransform>();
    originalPosition = GetLocalPlacement(*this);
}

void MoveUIObject::Update() {
    t += GetEngine().time.DeltaTime() / moveDuration;
    SetLocalPlacement(*this, Lerp(originalPosition, originalPosition + relativePos, t));
}

}  // namespace gk
