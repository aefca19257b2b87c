/*
 * The light's intensity is a smoothed base level times a sine wave times the fuel fraction,
 * recomputed by Update while the light is on and the game is not paused. SetFuel applies a new
 * fraction at once, and TurnOff hands the intensity over to FadeOut.
 */
#include "game/threats/LightFlicker.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace gk {
namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kPi = 3.14159265f;

// The refined-parabola sine for an angle in [0, 2 pi).
float SinHighP(float angle) {
    // The parabola fits only from -pi to pi, so the upper half is shifted down: 3 pi / 2 becomes
    // -pi / 2 and gives -1.
    if (angle > kPi) angle -= kTwoPi;
    const float y = 1.2732395f * angle - 0.40528473f * angle * std::abs(angle);
    // Corrects the plain parabola: at pi / 6 it gives 0.556, which this step brings to 0.500.
    return y + 0.225f * (y * std::abs(y) - y);
}

}  // namespace

void LightFlicker::Awake() {
    myLight = GetComponent<Light>();
}

void LightFlicker::Start() {
    game = NightLink::Find(GetEngine().scene);
}

void LightFlicker::Update() {
    if (game && game->IsPaused()) return;
    if (!isEnabled) return;
    currentIntensity = Lerp(currentIntensity, originalIntensity, 0.1f);
    if (fuelCoeff > 0.0f) {
        if (myLight) myLight->intensity = currentIntensity * EvalWave() * fuelCoeff;
    } else if (myLight && myLight->IsEnabled()) {
        SetLightsEnabled(false);
    }
}

float LightFlicker::EvalWave() const {
    // phase shifts lights that share a frequency out of step.
    const float x = (GetEngine().time.GameTime() + phase) * frequency;
    // Only the fraction of x counts: 3.25 gives a quarter turn, a sine of 1, and so amplitude +
    // baseValue.
    return SinHighP(kTwoPi * (x - std::floor(x))) * amplitude + baseValue;
}

void LightFlicker::SetFuel(float value) {
    fuelCoeff = value / 100.0f;
    if (value > 0.0f && isEnabled && myLight) {
        // Set before the light is enabled, so it does not come on with an old intensity.
        myLight->intensity = currentIntensity * EvalWave() * fuelCoeff;
        if (!myLight->IsEnabled()) SetLightsEnabled(true);
    }
}

void LightFlicker::TurnOff(bool lerped) {
    // Must be cleared before the fade, or Update would overwrite the falling intensity.
    isEnabled = false;
    if (lerped) {
        StopRoutine(fadeOut);
        fadeOut = StartRoutine(FadeOut());
    } else {
        SetLightsEnabled(false);
    }
}

void LightFlicker::TurnOn() {
    if (shaderLight) shaderLight->SetEnabled(true);
    isEnabled = true;
    // A fade left running would end by switching the lights off again.
    StopRoutine(fadeOut);
}

Routine LightFlicker::FadeOut() {
    const float from = myLight ? myLight->intensity : 0.0f;
    for (float t = 0.0f; t < 1.0f;) {
        t += GetEngine().time.DeltaTime();
        if (myLight) myLight->intensity = Lerp(from, 0.0f, t);
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    SetLightsEnabled(false);
}

void LightFlicker::SetLightsEnabled(bool value) {
    if (myLight) myLight->SetEnabled(value);
    if (shaderLight) shaderLight->SetEnabled(value);
}

}  // namespace gk
