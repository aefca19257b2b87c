#pragma once
// Makes its object tremble around its resting pose, following animation curves with a lag: each
// frame it closes 7.5 % of the gap to the curves' offset. The resting pose is taken one frame
// after the start; a start delay may come first, and when it ends (or at InstantActive) a pair
// of scale factors goes to a size pulse on the same element. Switching the shake off puts the
// object back at rest at once.
#include <glm/glm.hpp>
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "game/presentation/ScalePulseUIObject.h"

namespace gk {

class SmoothShake : public Component {
public:
    float startDelay = 0.0f;
    glm::vec3 idleShake{0.0f};
    glm::vec3 idleShakeRot{0.0f};
    float idleShakeTime = 2.0f;
    bool useRotation = false;
    bool disableAtEnd = false;
    AnimationCurve idleShakeX;
    AnimationCurve idleShakeY;
    AnimationCurve idleShakeZ;
    AnimationCurve idleShakeRotX;
    AnimationCurve idleShakeRotY;
    AnimationCurve idleShakeRotZ;
    Handle<ScalePulseUIObject> scalePulse;
    float minScaleFactor = 1.0f;
    float maxScaleFactor = 1.0f;
    Handle<Transform> myTransform;
    glm::vec3 originalPosition{0.0f};
    glm::vec3 originalRotation{0.0f};
    glm::vec3 idleShakeCurrent{0.0f};
    glm::vec3 idleRotationCurrent{0.0f};
    float idleShakeTimeCurrent = 0.0f;
    float currentDelay = 0.0f;
    bool insta = false;
    bool isActive = false;

    // Starts the shake without its delay, now and at the next enabling.
    void InstantActive();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine TakeRestingPose();
    void HandScaleFactors();
};

}  // namespace gk
