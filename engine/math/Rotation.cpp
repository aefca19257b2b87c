#include "engine/math/Rotation.h"
#include <cmath>
namespace gk {
namespace {
float Wrap360(float a) { a = std::fmod(a, 360.0f); if (a < 0) a += 360.0f; if (a >= 360.0f) a -= 360.0f; return a; }
}
glm::quat Euler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}
glm::vec3 EulerAngles(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; column-major m[col][row]
    float sx = -m[2][1];
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.9999f) { y = std::atan2(m[2][0], m[2][2]); z = std::atan2(m[0][1], m[1][1]); }
    else { y = std::atan2(-m[0][2], m[0][0]); z = 0; }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
glm::quat LookRotation(glm::vec3 f, glm::vec3 up) {
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}
}
