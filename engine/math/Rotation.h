#pragma once

// Rotations in the engine's space: left-handed, +x right, +y up, +z forward. A rotation is a unit
// quaternion; forward = rotation * (0, 0, 1). Euler angles are in degrees and apply Z (roll)
// first, then X (pitch, positive turns forward downwards), then Y (yaw, positive turns forward
// towards +x): Euler(e) = Y(e.y) * X(e.x) * Z(e.z).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gk {

// --- Building rotations -------------------------------------------------------------------------
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
// Rotation by degrees about axis (any length); a zero axis gives no rotation.
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// Rotation whose forward is `forward` and whose up lies as close to `up` as possible. A zero
// forward gives no rotation; a forward along `up` turns straight up or down from +z.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));
// Shortest rotation that turns direction `from` onto direction `to`.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

// --- Reading rotations --------------------------------------------------------------------------
// Euler angles of q, each in [0, 360), such that Euler(EulerAngles(q)) is q. Pitch comes back in
// [0, 90] or [270, 360). Looking straight up or down (pitch 270 or 90) roll is folded into yaw
// and read back as 0.
glm::vec3 EulerAngles(const glm::quat& q);
// Angle in degrees, in [0, 180], of the rotation that turns a into b.
float Angle(const glm::quat& a, const glm::quat& b);
// Angle in degrees, in [0, 180], between two directions; 0 if either is zero.
float Angle(glm::vec3 from, glm::vec3 to);

// --- Blending rotations -------------------------------------------------------------------------
// Spherical interpolation along the shorter arc; t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical interpolation along the shorter arc; t outside [0, 1] keeps turning at the same rate.
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Turns from towards to by at most maxDegrees, landing exactly on to.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Turns direction a towards direction b along the arc between them, blending the lengths
// linearly; t clamped to [0, 1]. Opposite directions turn about an arbitrary perpendicular axis.
glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t);

}  // namespace gk
