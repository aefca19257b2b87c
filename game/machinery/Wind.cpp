/*
 * Times the gusts and plays each one out. Update counts to a random timeout and then, if the
 * torches and the draw allow, starts WindUpdate, a routine that picks a tunnel, remembers its
 * light and particle values, disturbs them frame by frame and puts them back before the howl
 * fades. With torchOff set, the gust ends by putting out that tunnel's torch.
 */
#include "game/machinery/Wind.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace gk {

void Wind::Start() {
    myTransform = &GetTransform();
    nextTimeout = GetEngine().random.Range(windTimeoutMin, windTimeoutMax);
    game = NightLink::Find(GetEngine().scene);
}

void Wind::Update() {
    if (!isActive) return;
    NightLink* night = game.Get();
    if (night && night->IsPaused()) return;
    // The timer also runs while a gust blows. With the defaults a gust with torches takes about 4
    // seconds (3 of wind, 1 of fading howl) against a timeout of at least 12, which keeps gusts
    // apart; overlapping ones could remember each other's disturbed values as the ones to restore.
    timer += Frame();
    if (timer <= nextTimeout) return;
    Random& random = GetEngine().random;
    timer = 0.0f;
    nextTimeout = random.Range(windTimeoutMin, windTimeoutMax);
    bool allowed = true;
    if (night) {
        int blownOut = 0;
        for (int number = 1; number <= 4; ++number) {
            if (const TorchLink* torch = night->TorchOf(number); torch && torch->IsWinded())
                ++blownOut;
        }
        // Two blown-out torches are the limit: no new gust starts until one of them burns again.
        // In the menu, without a night, gusts are not held back.
        allowed = blownOut < 2;
    }
    const float v = random.Value();
    // The draw is scaled to percent: with windChance 30, a draw of 0.25 gives 25 and starts a
    // gust, 0.4 gives 40 and does not.
    if (allowed && v * 100.0f < windChance) StartRoutine(WindUpdate());
}

void Wind::Deactivate() {
    isActive = false;
    StopAllRoutines();
}

float Wind::Frame() const {
    return GetEngine().time.DeltaTime();
}

void Wind::ActivateZone(int index, bool value) {
    if (index < 0 || index >= static_cast<int>(windZones.size())) return;
    if (SceneObject* zone = windZones[index].Get()) zone->SetActive(value);
}

Routine Wind::WindUpdate() {
    Random& random = GetEngine().random;
    const int tunnels = static_cast<int>(windPivots.size());
    if (tunnels == 0) co_return;
    // Gives null past the end of a list, so a list shorter than windPivots, or an empty one,
    // merely drops that part of the gust.
    auto at = [](const auto& list, int i) {
        return i < static_cast<int>(list.size()) ? list[i].Get() : nullptr;
    };

    // 1. The tunnel: with torches to blow out, one whose torch still burns.
    int i = 0;
    if (torchOff) {
        bool found = false;
        // Tunnels are drawn blindly, so the tries are capped: with every torch out the search
        // would otherwise never end. A tunnel with no torch counts as a find. After 20 misses the
        // gust is dropped until the next check.
        for (int attempt = 0; attempt < 20 && !found; ++attempt) {
            i = random.Range(0, tunnels);
            const TorchLink* torch = at(affectedTorches, i);
            found = !torch || !torch->IsWinded();
        }
        if (!found) co_return;
    } else {
        i = random.Range(0, tunnels);
    }

    // 2. The visible gust.
    if (Transform* pivot = at(emmiterPivots, i); pivot && windEmmiter) {
        windEmmiter->GetTransform().SetParent(pivot);
        windEmmiter->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (windEmmiter) windEmmiter->Play(true);

    // 3. The howl, heard only in the tunnels. A clip shorter than the gust starts at its beginning.
    NightLink* night = game.Get();
    if (myAudio) {
        myAudio->volume = 0.0f;
        // Decided once, as the gust begins; the volume is still moved later, but a source not
        // started here stays unstarted by this gust.
        if (!night || night->IsInTunnelOrTunnels()) myAudio->Play();
        const float length = myAudio->clip ? static_cast<float>(myAudio->clip->Length()) : 0.0f;
        // Starts at a random place that leaves room for the wind: a 10 second clip and a 3 second
        // gust give a start between 0 and 7.
        myAudio->SetTime(random.Range(0.0f, std::max(0.0f, length - windDuration)));
    }

    // 4. The wind zones go to the tunnel.
    for (const auto& zone : windZones) {
        if (!zone) continue;
        zone->GetTransform().SetParent(windPivots[i].Get());
        zone->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }

    // 5. Targets and what to put back.
    float t = 0.0f;
    float emissionTarget = random.Range(3.5f, 10.0f);
    float lightTarget = random.Range(0.35f, 0.7f);
    ParticleSystem* stirred = at(affectedPS, i);
    LightFlickerLink* light = at(affectedLF, i);
    // Read before the blowing changes them, since the disturbed values are written into the same
    // fields.
    const float rememberedRate = stirred ? stirred->emissionRate : 0.0f;
    const float rememberedIntensity = light ? light->originalIntensity : 0.0f;
    // Begins with the last zone. With no zones this is -1, which ActivateZone ignores.
    int active = static_cast<int>(windZones.size()) - 1;
    ActivateZone(active, true);
    if (fader) fader->GetGameObject().SetActive(true);

    // 6. Blow.
    while (t < windDuration) {
        t += Frame();
        if (myAudio) myAudio->volume = Lerp(myAudio->volume, 1.0f, 0.25f);
        if (stirred) stirred->emissionRate = Lerp(stirred->emissionRate, emissionTarget, 0.2f);
        if (light) light->originalIntensity = Lerp(light->originalIntensity, lightTarget, 0.15f);
        // The dimmer the light target, the darker the fader: a target of 0.1 aims at an alpha of
        // 0.5, 0.2 at 0.2.
        if (fader)
            fader->color =
                Lerp(fader->color, Color{0.0f, 0.0f, 0.0f, 0.8f - 3.0f * lightTarget}, 0.15f);
        // About one frame in twenty moves the wind to a random zone. The old one goes off first,
        // so drawing the same zone again leaves it on.
        if (random.Value() < 0.05f && !windZones.empty()) {
            ActivateZone(active, false);
            active = random.Range(0, static_cast<int>(windZones.size()));
            ActivateZone(active, true);
        }
        if (random.Value() < 0.2f) emissionTarget = random.Range(1.5f, 5.0f);
        // The night adds 0.4, so its torches flicker towards 0.41 to 0.6, while the menu's light
        // may drop almost to nothing.
        if (random.Value() < 0.2f) lightTarget = random.Range(0.01f, 0.2f) + (night ? 0.4f : 0.0f);
        co_await NextFrame();
        // Fetched anew after the wait, so that no pointer to the night is carried from one frame
        // to the next.
        night = game.Get();
    }

    // 7. Calm.
    if (windEmmiter) windEmmiter->Stop(true);
    ActivateZone(active, false);
    if (fader) fader->GetGameObject().SetActive(false);
    if (stirred) stirred->emissionRate = rememberedRate;
    t = 0.0f;

    // 8. Without torches to blow out, the light comes back over about two seconds.
    while (t < 1.0f && !torchOff) {
        t += Frame() * 0.5f;
        if (light)
            light->originalIntensity = Lerp(light->originalIntensity, rememberedIntensity, t);
        if (fader) fader->color = Lerp(fader->color, Color{0.0f, 0.0f, 0.0f, 0.0f}, 0.15f);
        co_await NextFrame();
    }

    // 9. The torch of the tunnel is blown out.
    if (light) light->originalIntensity = rememberedIntensity;
    if (torchOff) {
        if (TorchLink* torch = at(affectedTorches, i)) torch->TurnOff(true);
    }

    // 10. The howl dies away.
    t = 0.0f;
    do {
        t += Frame();
        if (myAudio) myAudio->volume = Lerp(1.0f, 0.0f, t);
        co_await NextFrame();
    } while (t < 1.0f);
    if (myAudio) myAudio->Stop();
}

}  // namespace gk
