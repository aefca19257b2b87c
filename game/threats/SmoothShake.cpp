/*
 * Moves an object's local position, and optionally its rotation, around a stored resting pose.
 * TakeRestingPose must have run before Update does anything, and isActive marks that. Each Update
 * first eases towards the offset worked out in the previous frame, then samples the curves for the
 * next one. Enabling rearms the start delay and disabling restores the pose.
 */
#include "game/threats/SmoothShake.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "game/presentation/LocalPlacement.h"

namespace gk {

void SmoothShake::Start() {
    StartRoutine(TakeRestingPose());
}

Routine SmoothShake::TakeRestingPose() {
    co_await NextFrame();
    myTransform = GetTransform();
    originalPosition = GetLocalPlacement(*this);
    originalRotation = myTransform->LocalEulerAngles();
    currentDelay = startDelay;
    isActive = true;
}

// InstantActive leaves currentDelay at -1; the flag keeps one enabling from overwriting it.
void SmoothShake::OnEnable() {
    if (insta) {
        insta = false;  // the delay stays skipped
    } else {
        currentDelay = startDelay;
    }
}

void SmoothShake::OnDisable() {
    // Until the pose has been taken, originalPosition is still zero, and restoring it would move
    // the object.
    if (!myTransform) return;
    SetLocalPlacement(*this, originalPosition);
    myTransform->SetLocalRotation(Euler(originalRotation));
}

void SmoothShake::InstantActive() {
    currentDelay = -1.0f;
    insta = true;
    // Handed over here because Update does so only when a delay runs out, and this path has none.
    HandScaleFactors();
}

void SmoothShake::HandScaleFactors() {
    if (!scalePulse) return;
    scalePulse->minScaleFactor = minScaleFactor;
    scalePulse->maxScaleFactor = maxScaleFactor;
}

void SmoothShake::Update() {
    if (!isActive) return;
    const Time& time = GetEngine().time;
    const float deltaTime = time.DeltaTime();
    if (currentDelay > 0.0f) {
        // The frame time is already scaled, so the delay runs on the square of the time scale.
        currentDelay -= deltaTime * time.TimeScale();
        if (currentDelay <= 0.0f) HandScaleFactors();
        return;
    }

    const glm::vec3 position = GetLocalPlacement(*this);
    // With a steady gap of 10 the object moves 0.75, then 0.69, so it trails the curve and smooths
    // out jumps.
    SetLocalPlacement(*this, position + (originalPosition + idleShakeCurrent - position) * 0.075f);
    if (useRotation) {
        myTransform->SetLocalRotation(Slerp(myTransform->LocalRotation(),
                                            Euler(originalRotation + idleRotationCurrent), 0.075f));
    }

    // Progress through the cycle: at 0.5 of 2 seconds the curves are read at 0.25. The reset below
    // keeps it from passing 1.
    const float u = idleShakeTimeCurrent / idleShakeTime;
    const AnimationCurve* curves[3] = {&idleShakeX, &idleShakeY, &idleShakeZ};
    for (int axis = 0; axis < 3; ++axis) {
        // An axis without amplitude is skipped and its offset stays as it was, normally 0.
        if (idleShake[axis] != 0.0f)
            idleShakeCurrent[axis] = idleShake[axis] * curves[axis]->Evaluate(u);
    }
    if (useRotation) {
        const AnimationCurve* rotationCurves[3] = {&idleShakeRotX, &idleShakeRotY, &idleShakeRotZ};
        for (int axis = 0; axis < 3; ++axis) {
            if (idleShakeRot[axis] != 0.0f) {
                idleRotationCurrent[axis] = idleShakeRot[axis] * rotationCurves[axis]->Evaluate(u);
            }
        }
    }
    idleShakeTimeCurrent += deltaTime;
    if (idleShakeTimeCurrent > idleShakeTime) {
        idleShakeTimeCurrent = 0.0f;
        // Ends the shake after one cycle; the time is already back at 0, so the next enabling
        // starts the curves from their beginning.
        if (disableAtEnd) SetEnabled(false);
    }
}

}  // namespace gk
