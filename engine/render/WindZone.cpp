/*
 * Computes a push that fades evenly from the zone's centre to its radius, and maps member names to
 * the fields that shape it. Reading and writing by name go through one lookup, so a name added
 * there works for both.
 */
#include "engine/render/WindZone.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace gk {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float* Member(WindZone& zone, std::string_view member) {
    if (member == "radius") return &zone.radius;
    if (member == "windMain") return &zone.windMain;
    if (member == "windTurbulence") return &zone.windTurbulence;
    if (member == "windPulseMagnitude") return &zone.windPulseMagnitude;
    if (member == "windPulseFrequency") return &zone.windPulseFrequency;
    return nullptr;
}

}  // namespace

glm::vec3 WindZone::ForceAt(glm::vec3 point, float time) const {
    const Transform& transform = GetTransform();
    const float distance = glm::length(point - transform.Position());
    if (radius <= 0.0f || distance >= radius) return glm::vec3(0.0f);
    // At distance 5 with radius 20 this is 0.75; the return above also keeps a zero radius out of
    // the division.
    const float falloff = 1.0f - distance / radius;
    // At the default frequency 0.01 the sine makes one cycle per unit of time, and magnitude 0.5
    // swings the factor between 0.5 and 1.5.
    const float pulse =
        1.0f + windPulseMagnitude * std::sin(time * windPulseFrequency * kTwoPi * 100.0f);
    // Turbulence: a smooth, position-dependent wobble across the wind direction.
    const glm::vec3 wobble(std::sin(point.y * 1.7f + time * 3.1f),
                           std::sin(point.z * 1.3f + time * 2.3f),
                           std::sin(point.x * 1.1f + time * 2.7f));
    return (transform.Forward() * windMain * pulse + wobble * windTurbulence) * falloff;
}

bool WindZone::SetValue(std::string_view member, float value) {
    float* field = Member(*this, member);
    if (!field) return false;
    *field = value;
    return true;
}

std::optional<float> WindZone::GetValue(std::string_view member) const {
    // The cast only lets both accessors share Member; nothing is written through the pointer.
    float* field = Member(const_cast<WindZone&>(*this), member);
    if (!field) return std::nullopt;
    return *field;
}

}  // namespace gk
