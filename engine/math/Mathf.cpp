#include "engine/math/Mathf.h"

namespace gk {

namespace {

// Below this the spring would divide by (almost) zero; such a short time means "snap".
constexpr float kMinSmoothTime = 0.0001f;

// The spring's decay over one step: a cheap, accurate stand-in for exp(-omega * dt).
float SpringDecay(float omega, float deltaTime) {
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 toTarget = target - current;
    float distance = glm::length(toTarget);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = glm::max(kMinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega, deltaTime);

    // Aim at a target no further than maxSpeed allows, so the spring never runs too fast.
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never step past the real target: stop there, at rest.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = glm::max(kMinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega, deltaTime);

    glm::vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float changeLength = glm::length(change);
    if (changeLength > maxChange) change = change / changeLength * maxChange;
    glm::vec3 clampedTarget = current - change;

    glm::vec3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    glm::vec3 output = clampedTarget + (change + temp) * decay;

    // Past the target: output lies beyond it, further along the way we were heading.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace gk
