#pragma once
// A wind zone's settings: written to the zone on its first frame, the radius every frame after.

#include "game/machinery/ScriptableWindzoneInterface.h"

namespace gk {

class WindzoneController : public ScriptableWindzoneInterface {
public:
    float windMain = 0.0f;
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.1f;
    float radius = 20.0f;

    void Start() override;
    void Update() override;
};

}  // namespace gk
