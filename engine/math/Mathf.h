#pragma once

// Scalar helpers the game uses everywhere: clamps, interpolation, angle arithmetic, wave shapes
// and the critically damped spring. Angles are in degrees.

#include <glm/glm.hpp>

namespace gk {

// --- Ranges -------------------------------------------------------------------------------------
constexpr float Clamp(float value, float min, float max);  // min wins if min > max
constexpr int Clamp(int value, int min, int max);
constexpr float Clamp01(float value);
inline float Repeat(float t, float length);    // wraps t into [0, length); length must be > 0
inline float PingPong(float t, float length);  // triangle wave: 0 -> length -> 0, period 2*length
inline float Sign(float f);                    // -1 for negatives, +1 otherwise (also for 0)
inline bool Approximately(float a, float b);   // equal within 1e-6, relative to the larger size

// --- Interpolation ------------------------------------------------------------------------------
constexpr float Lerp(float a, float b, float t);             // t clamped to [0, 1]
constexpr float LerpUnclamped(float a, float b, float t);    // extrapolates outside [0, 1]
constexpr float InverseLerp(float a, float b, float value);  // in [0, 1]; 0 when a == b
constexpr float SmoothStep(float from, float to, float t);   // Hermite-eased Lerp, t clamped
// Moves current towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta);

// --- Angles (degrees) ---------------------------------------------------------------------------
// Shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target);
// Lerp that turns the short way round; the result is not wrapped (350 -> 10 at 0.5 gives 360).
inline float LerpAngle(float a, float b, float t);
// MoveTowards that turns the short way round and lands exactly on target.
inline float MoveTowardsAngle(float current, float target, float maxDelta);

// --- Vectors ------------------------------------------------------------------------------------
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  // t clamped to [0, 1]
// Moves current in a straight line towards target by at most maxDistanceDelta.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

// --- Springs ------------------------------------------------------------------------------------
// Critically damped spring: eases current towards target, reaching it in about smoothTime
// seconds, never faster than maxSpeed, and never overshooting. currentVelocity carries the
// spring's state between calls; start it at 0. A deltaTime of 0 or less leaves everything as is.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// The same spring on a vector; maxSpeed limits the length of the change.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime);

// ------------------------------------------------------------------------------------------------
// Inline definitions

constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - glm::floor(t / length) * length;
    // Rounding can land on length itself for tiny negative t; that is the start of the next lap.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

inline float PingPong(float t, float length) {
    float r = Repeat(t, length * 2.0f);
    return length - glm::abs(r - length);
}

inline float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

inline bool Approximately(float a, float b) {
    float scale = glm::max(glm::abs(a), glm::abs(b));
    return glm::abs(a - b) <= 1e-6f * glm::max(scale, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

constexpr float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return LerpUnclamped(from, to, t);
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (glm::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

}  // namespace gk
