#include "engine/math/Rotation.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace gk {

namespace {

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Vectors shorter than this have no usable direction.
constexpr float kMinLength = 1e-6f;

// Pitches whose cosine is below this count as straight up or down. Float quaternions of an exact
// +-90 pitch land well inside it; a real pitch this close to the pole loses under 0.001 degrees
// when its roll is folded into yaw.
constexpr double kPoleCosine = 1e-5;

// Any unit vector perpendicular to the unit vector v.
glm::vec3 AnyPerpendicular(glm::vec3 v) {
    glm::vec3 helper = glm::abs(v.x) < 0.9f ? kRight : kUp;
    return glm::normalize(glm::cross(v, helper));
}

// Wraps degrees into [0, 360), also when rounding would give 360 itself.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

glm::quat Euler(glm::vec3 degrees) {
    glm::vec3 radians = glm::radians(degrees);
    glm::quat yaw = glm::angleAxis(radians.y, kUp);
    glm::quat pitch = glm::angleAxis(radians.x, kRight);
    glm::quat roll = glm::angleAxis(radians.z, kForward);
    return yaw * pitch * roll;
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    float length = glm::length(axis);
    if (length < kMinLength) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    float forwardLength = glm::length(forward);
    if (forwardLength < kMinLength) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 z = forward / forwardLength;
    glm::vec3 x = glm::cross(up, z);
    float rightLength = glm::length(x);
    if (rightLength < kMinLength) return FromToRotation(kForward, z);
    x /= rightLength;
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    if (fromLength < kMinLength || toLength < kMinLength) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    from /= fromLength;
    to /= toLength;
    float cosine = glm::dot(from, to);
    if (cosine < -0.999999f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(from));
    // The half-way quaternion: (1 + cos, sin * axis), normalised, halves the angle for us.
    glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::vec3 EulerAngles(const glm::quat& q) {
    // Work in double: near the poles the float matrix entries lose the angles we read from them.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    // With R = Y * X * Z, row 1 is (cos x sin z, cos x cos z, -sin x); column 2 is
    // (sin y cos x, -sin x, cos y cos x). glm matrices are indexed [column][row].
    double sinX = -m[2][1];
    double cosX = std::hypot(m[0][1], m[1][1]);
    double x = std::atan2(sinX, cosX);
    double y;
    double z;
    if (cosX > kPoleCosine) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down: yaw and roll turn about the same axis. Keep roll 0; row 0 then
        // reads (cos y, sin x sin y, 0).
        z = 0.0;
        y = std::atan2(sinX > 0.0 ? m[1][0] : -m[1][0], m[0][0]);
    }
    return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                     WrapDegrees(glm::degrees(z)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    if (a == b || a == -b) return 0.0f;  // exactly, where rounding below would leave a trace
    glm::quat delta = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    // atan2 keeps small angles exact where acos of a dot product would round them to 0.
    float halfAngle =
        std::atan2(glm::length(glm::vec3(delta.x, delta.y, delta.z)), glm::abs(delta.w));
    return glm::degrees(2.0f * halfAngle);
}

float Angle(glm::vec3 from, glm::vec3 to) {
    if (glm::length(from) < kMinLength || glm::length(to) < kMinLength) return 0.0f;
    return glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat from = glm::normalize(a);
    glm::quat to = glm::normalize(b);
    float cosine = glm::dot(from, to);
    if (cosine < 0.0f) {  // q and -q are the same rotation; take the nearer one
        to = -to;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {  // nearly equal: a straight blend is exact enough and stable
        return glm::normalize(from + (to - from) * t);
    }
    float angle = std::acos(cosine);
    float sine = std::sin(angle);
    float wFrom = std::sin((1.0f - t) * angle) / sine;
    float wTo = std::sin(t * angle) / sine;
    return glm::normalize(from * wFrom + to * wTo);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, Clamp01(maxDegrees / angle));
}

glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t) {
    t = Clamp01(t);
    float lengthA = glm::length(a);
    float lengthB = glm::length(b);
    if (lengthA < kMinLength || lengthB < kMinLength) return Lerp(a, b, t);
    glm::vec3 dirA = a / lengthA;
    glm::vec3 dirB = b / lengthB;
    glm::vec3 axis = glm::cross(dirA, dirB);
    float axisLength = glm::length(axis);
    float angle = std::atan2(axisLength, glm::dot(dirA, dirB));
    glm::vec3 direction;
    if (axisLength < kMinLength && angle < glm::half_pi<float>()) {
        direction = glm::normalize(Lerp(dirA, dirB, t));  // same direction
    } else {
        axis = axisLength < kMinLength ? AnyPerpendicular(dirA) : axis / axisLength;
        direction = glm::angleAxis(angle * t, axis) * dirA;
    }
    return direction * LerpUnclamped(lengthA, lengthB, t);
}

}  // namespace gk
