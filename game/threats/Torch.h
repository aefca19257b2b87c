#pragma once
// A tunnel torch: burns its fuel while the night runs (faster in thin air), shows the fuel as a
// row of bar segments while the player stands in its tunnel, scales its flame with the fuel, and
// goes out with smoke and a hiss when the fuel is gone or a gust blows it out. It burns again
// only once it is refuelled.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/links/NightLink.h"
#include "game/links/TorchLink.h"
#include "game/threats/LightFlicker.h"

namespace gk {

// fuelCapacity (most fuel held, 100), fuel (burning now, 0) and fuelConsumption (burnt per
// second, 0 until the night sets it) come with the night's view of a torch.
class Torch : public TorchLink {
public:
    Torch() {
        fuelCapacity = 100.0f;
        fuel = 0.0f;
        fuelConsumption = 0.0f;
    }

    std::shared_ptr<const AudioClip> fireIgnite;
    std::shared_ptr<const AudioClip> fireExtinguish;
    Handle<LightFlicker> myLight;
    Handle<ParticleSystem> myParticles;
    Handle<ParticleSystem> myParticlesSmoke;
    Handle<ParticleSystem> myParticlesIgnite;
    // The glowing heart of the flame at the torch's head, shown only while it burns.
    Handle<SceneObject> myFlameCore;
    Handle<CanvasGroup> _canvasBarGroup;
    std::vector<Handle<UiImage>> fuelSegments;  // lowest first
    // Where the add-fuel hint goes while the player is in this tunnel.
    Handle<Transform> uiPivot;
    float originalEmissionRate = 0.0f;
    float originalLifetime = 0.0f;
    float originalSize = 0.0f;
    bool smokePlayed = false;
    bool isWinded = false;  // blown out by a gust, out until refuelled
    int myID = 1;
    float targetFuel = 0.0f;  // added, still flowing into fuel
    Handle<NightLink> game;
    Handle<AudioSource> myAudio;  // its own clip is the burning-fire loop
    bool isActive = false;

    void AddFuel(float value) override;
    // Fuel still flowing in counts as present.
    [[nodiscard]] float GetFuel() const override { return fuel + targetFuel; }
    [[nodiscard]] float TargetFuel() const override { return targetFuel; }
    void TurnOff(bool byWind) override;
    void TurnOn() override;
    // Shows or hides the fuel bar: the player entered or left this torch's tunnel.
    void SetActive(bool state) override;
    [[nodiscard]] int MyID() const override { return myID; }
    [[nodiscard]] bool IsWinded() const override { return isWinded; }
    // Burning: fuel left and not blown out.
    [[nodiscard]] bool IsLit() const override { return fuel > 0.0f && !isWinded; }
    [[nodiscard]] Transform* UiPivot() const override { return uiPivot.Get(); }
    [[nodiscard]] Transform* MyTransform() const { return myTransform.Get(); }
    void SetMyTransform(Transform* value) { myTransform = value; }

    void Awake() override;
    void Update() override;

private:
    void BurnFuel();
    void PlaySmoke();
    void UpdateFuelBar(bool instant);
    Routine FadeSegment(Handle<UiImage> segment, float to);

    Handle<Transform> myTransform;
};

}  // namespace gk
