#pragma once
// A torch light: its intensity follows a periodic wave, scaled by the torch's fuel, and fades up
// from dark after the scene loads. Also lights the menu's torches, where there is no night
// controller.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Light.h"
#include "game/links/LightFlickerLink.h"
#include "game/links/NightLink.h"

namespace gk {

// originalIntensity (full intensity, 1; a gust lowers it for its length) comes with the gust's
// view of the light.
class LightFlicker : public LightFlickerLink {
public:
    float amplitude = 1.0f;
    float phase = 0.0f;      // seconds
    float frequency = 0.5f;  // wave cycles per second
    float baseValue = 0.0f;
    // The companion light of the shader lighting, switched on and off with the light.
    Handle<Component> shaderLight;
    bool isEnabled = true;
    Handle<Light> myLight;
    float fuelCoeff = 1.0f;  // the torch's fuel / 100
    float currentIntensity = 0.0f;
    Handle<NightLink> game;  // the night controller, if the scene has one

    // Takes the torch's fuel each frame.
    void SetFuel(float value);
    void TurnOff(bool lerped);
    void TurnOn();
    // The flicker wave at the current game time.
    [[nodiscard]] float EvalWave() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine FadeOut();
    void SetLightsEnabled(bool value);

    RoutineHandle fadeOut;
};

}  // namespace gk
