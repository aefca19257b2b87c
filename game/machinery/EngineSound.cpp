/*
 * Turns the night's cranking flag into two looping sounds. Each unpaused frame moves speed towards
 * 1 while cranked and towards 0 otherwise; the crank loop follows the flag directly, while the
 * whine takes its volume, its pitch and its start and stop from speed.
 */
#include "game/machinery/EngineSound.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace gk {

void EngineSound::Start() {
    if (!game) game = NightLink::Find(GetEngine().scene);
}

void EngineSound::Update() {
    // While paused the night has paused these sources itself and plays them on at the resume.
    const NightLink* night = game.Get();
    if (!night || night->IsPaused()) return;
    const bool cranking = night->IsCrankingEngine();
    const float dt = GetEngine().time.DeltaTime();
    if (cranking) {
        // The floor of 1e-3 keeps a spin time of 0 from dividing by zero. At 1.2 seconds, 0.3
        // seconds of cranking adds 0.25.
        speed = std::min(1.0f, speed + dt / std::max(1e-3f, spinUpSeconds));
    } else {
        speed = std::max(0.0f, speed - dt / std::max(1e-3f, spinDownSeconds));
    }
    UpdateCrank(cranking);
    UpdateWhine();
}

void EngineSound::UpdateCrank(bool cranking) {
    if (!crankAudio) return;
    const bool playing = crankAudio->IsPlaying();
    if (cranking && !playing) crankAudio->Play();
    if (!cranking && playing) crankAudio->Stop();
}

void EngineSound::UpdateWhine() {
    if (!whineAudio) return;
    whineAudio->volume = whineVolume * speed;
    whineAudio->pitch = whineRestPitch + (1.0f - whineRestPitch) * speed;
    const bool playing = whineAudio->IsPlaying();
    if (speed > 0.0f && !playing) whineAudio->Play();
    if (speed <= 0.0f && playing) whineAudio->Stop();
}

}  // namespace gk
