/*
 * Each frame the torch moves newly added fuel into its store, burns some of it, then fits light,
 * flame core, particles and fuel bar to what is left. AddFuel only fills targetFuel; BurnFuel lets
 * that trickle into fuel during later updates, so Update must burn before it tests for an empty
 * torch. Smoke is latched by smokePlayed, which AddFuel and TurnOff reset, so going out is shown
 * once. A paused night stops the whole update.
 */
#include "game/threats/Torch.h"

#include <cctype>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "game/links/CaptionLink.h"

namespace gk {
namespace {

constexpr float kSegmentFadeSeconds = 0.25f;

}  // namespace

void Torch::Awake() {
    if (myParticles) {
        // Kept because Update overwrites these settings each frame; scaling the current values
        // instead would compound the shrinking.
        originalEmissionRate = myParticles->emissionRate;
        originalLifetime = myParticles->startLifetime;
        originalSize = myParticles->startSize;
    }
    // The torch objects are named so that they end in their tunnel's digit.
    const std::string& name = GetGameObject().name;
    const bool digit = !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()));
    // Just the last character counts: a name ending in "3" gives 3, one ending in "12" gives 2,
    // and one without a final digit gives 0.
    myID = digit ? name.back() - '0' : 0;
    game = NightLink::Find(GetEngine().scene);
    myAudio = GetComponent<AudioSource>();
    myTransform = &GetTransform();
}

void Torch::Update() {
    NightLink* night = game.Get();
    if (night && night->IsPaused()) return;

    BurnFuel();

    if (!isWinded && myLight) myLight->SetFuel(fuel);
    // The core is switched only when its state differs from IsLit, not on every frame.
    if (myFlameCore && myFlameCore->ActiveSelf() != IsLit()) myFlameCore->SetActive(IsLit());
    if (fuel <= 0.0f || isWinded) {
        PlaySmoke();
    } else if (myParticles) {
        if (!myParticles->IsPlaying()) myParticles->Play();
        const float r = fuel / fuelCapacity;
        // With an original rate of 40, half the fuel gives 20; a twentieth would give 2 and is
        // held at 5, so a nearly empty torch still shows a flame.
        myParticles->emissionRate = Clamp(originalEmissionRate * r, 5.0f, originalEmissionRate);
        myParticles->startLifetime = Clamp(originalLifetime * r, 0.7f, originalLifetime);
        myParticles->startSize = Clamp(originalSize * r, 0.4f, originalSize);
    }

    if (isActive) UpdateFuelBar(false);
}

void Torch::BurnFuel() {
    if (targetFuel > 0.0f) {
        // Adding 50 brings in 5 on the first update, 4.5 on the next, and so on. This runs before
        // the IsGame test below, so fuel also flows in while nothing burns.
        const float flow = 0.1f * targetFuel;
        fuel += flow;
        targetFuel -= flow;
        // A tenth of a tenth never reaches nothing: once the trickle is below the smallest normal
        // float it has all flowed in (and an out torch reads exactly 0, not 1e-45).
        if (targetFuel < std::numeric_limits<float>::min()) {
            fuel += targetFuel;
            targetFuel = 0.0f;
        }
    }
    NightLink* night = game.Get();
    if (fuel <= 0.0f || !night || !night->IsGame()) return;
    float extra = 0.0f;
    const float oxygen = night->CurrentOxygen();
    const float threshold = night->FuelExtraTreshold();
    if (oxygen < threshold) {
        const float low = night->FuelExtraConsumptionMin();
        const float high = night->FuelExtraConsumptionMax();
        // The extra burn rises from low at the threshold to high at no oxygen: with threshold 50,
        // oxygen 25, low 1 and high 3 it is 2 per second.
        extra = low + (high - low) * (1.0f - oxygen / threshold);
    }
    fuel =
        Clamp(fuel - GetEngine().time.DeltaTime() * (extra + fuelConsumption), 0.0f, fuelCapacity);
}

void Torch::PlaySmoke() {
    if (smokePlayed) return;
    smokePlayed = true;
    if (myParticlesSmoke) myParticlesSmoke->Play();
    if (myParticles) myParticles->Stop();
    if (myAudio) {
        myAudio->Stop();
        if (fireExtinguish) myAudio->PlayOneShot(fireExtinguish);
    }
    // Its hiss may come from a tunnel out of sight: written for those who cannot hear it.
    if (const NightLink* night = game.Get(); night && night->IsGame())
        CaptionLink::Show(GetEngine().scene, Caption::TorchOut);
}

void Torch::UpdateFuelBar(bool instant) {
    const int count = static_cast<int>(fuelSegments.size());
    for (int i = 0; i < count; ++i) {
        UiImage* segment = fuelSegments[i].Get();
        if (!segment) continue;
        // With five segments and a capacity of 100, fuel 45 lights those starting at 0, 20 and 40.
        // A segment caught mid-fade matches neither alpha test below, so its fade is left to
        // finish.
        const bool lit = fuel > static_cast<float>(i) * fuelCapacity / static_cast<float>(count);
        const float alpha = segment->color.a;
        float to = -1.0f;
        if (lit && Approximately(alpha, 0.0f)) to = 1.0f;
        if (!lit && Approximately(alpha, 1.0f)) to = 0.0f;
        if (to < 0.0f) continue;
        if (instant) {
            segment->color.a = to;
        } else {
            StartRoutine(FadeSegment(fuelSegments[i], to));
        }
    }
}

// A segment's alpha eases linearly to its target over a quarter of a second of game time.
Routine Torch::FadeSegment(Handle<UiImage> segment, float to) {
    const float from = segment ? segment->color.a : to;
    for (float t = 0.0f; t < kSegmentFadeSeconds;) {
        co_await NextFrame();
        // The segment may be destroyed between frames, so the handle is tested again after each
        // wait.
        if (!segment) co_return;
        t += GetEngine().time.DeltaTime();
        segment->color.a = Lerp(from, to, t / kSegmentFadeSeconds);
    }
}

void Torch::SetActive(bool state) {
    isActive = state;
    if (_canvasBarGroup) _canvasBarGroup->GetGameObject().SetActive(state);
    if (state) UpdateFuelBar(true);
}

void Torch::AddFuel(float value) {
    targetFuel += value;
    if (myLight) myLight->TurnOn();
    // Tested before isWinded is cleared below; a torch that is still burning gets no ignition
    // sound or burst.
    if (fuel == 0.0f || isWinded) {
        if (myAudio) {
            if (fireIgnite) myAudio->PlayOneShot(fireIgnite);
            myAudio->PlayDelayed(1.0f);
        }
        if (myParticlesIgnite) myParticlesIgnite->Play();
    }
    if (myParticles && !myParticles->IsPlaying()) myParticles->Play();
    smokePlayed = false;
    isWinded = false;
}

void Torch::TurnOff(bool byWind) {
    // Once blown out it stays so: a later call without wind does not clear the flag, AddFuel does.
    isWinded = isWinded || byWind;
    smokePlayed = false;
    if (myLight) myLight->TurnOff(byWind);
}

void Torch::TurnOn() {
    if (!isWinded && myLight) myLight->TurnOn();
}

}  // namespace gk
