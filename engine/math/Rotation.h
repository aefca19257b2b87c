#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
namespace gk {
glm::quat Euler(glm::vec3 degrees);
glm::vec3 EulerAngles(const glm::quat& rotation);
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
}
