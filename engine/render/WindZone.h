#pragma once
// A wind zone: pushes particles inside its radius along its forward direction with a main
// strength, turbulence and a pulse. Its parameters can also be read and written by name, as
// the game's wind adapter does ("radius", "windMain", "windTurbulence", "windPulseMagnitude",
// "windPulseFrequency").

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gk {

class WindZone : public Component {
public:
    float radius = 20.0f;
    float windMain = 1.0f;
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;

    // The force per unit mass at a world point and game time (zero outside the radius).
    [[nodiscard]] glm::vec3 ForceAt(glm::vec3 point, float time) const;

    // By-name access; false / nothing for a name the zone does not have.
    bool SetValue(std::string_view member, float value);
    [[nodiscard]] std::optional<float> GetValue(std::string_view member) const;
};

}  // namespace gk
