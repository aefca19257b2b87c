/*
 * Runs one scare as a chain of routines. CheckScare waits for the camera's target room to fit,
 * hands the camera and fog settings to the night, places the model, then starts the animation
 * along with separate routines for sound, shake, explosion and fading. Those side routines keep
 * their own delays and nothing waits for them. StopDelay, started last, times the end by the
 * animation, reports it to the night or the director, and finally destroys the object.
 */
#include "game/threats/Monster.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/links/BombControllerLink.h"
#include "game/links/CameraLink.h"
#include "game/links/MonsterControllerLink.h"

namespace gk {

void Monster::Start() {
    Engine& engine = GetEngine();
    game = NightLink::Find(engine.scene);
    if (gk::Camera* camera = gk::Camera::Main(engine)) cameraTransform = &camera->GetTransform();
    const glm::ivec2 screen = engine.GetPlatform().ScreenSize();
    const float ratio = static_cast<float>(screen.x) / static_cast<float>(std::max(1, screen.y));
    // The offset is kept for narrow screens only: 1024x768 gives 1.33 and keeps it, 1920x1080
    // gives 1.78 and drops it.
    if (shouldFixForNotWideScreen && ratio >= 1.6f) shouldFixForNotWideScreen = false;
    StartRoutine("CheckScare", CheckScare());
}

CameraLink* Monster::Mover() const {
    return game ? game->GetCameraTransitions() : nullptr;
}

Rooms Monster::TargetRoom() const {
    const CameraLink* mover = Mover();
    return mover ? mover->GetTargetRoom() : Rooms::none;
}

// The room tests are gates passed in order, once each: after the camera leaves blockedSpawnRooms
// that list is not looked at again, even if the player goes back while a later gate is waiting.
Routine Monster::CheckScare() {
    while (IsOneOf(TargetRoom(), blockedSpawnRooms)) co_await NextFrame();
    while (IsOneOf(TargetRoom(), blockedRooms)) co_await NextFrame();
    // MonsterController::KillScare reads this flag through IsReadyToScare: until it is set, an
    // ambient scare that is still waiting does not hold back a kill scare.
    while (!isReadyToScare) {
        if (IsOneOf(TargetRoom(), availableRooms)) isReadyToScare = true;
        co_await NextFrame();
    }

    if (CameraLink* mover = Mover()) {
        // -1 means "leave the camera's own value"; anything above it is passed on, 0 included. The
        // fog settings below use the same rule.
        if (cameraMoveSpeed > -1.0f) mover->SetCustomMoveSpeed(cameraMoveSpeed);
        if (cameraRotateSpeed > -1.0f) mover->SetCustomRotationSpeed(cameraRotateSpeed);
        if (cameraTarget) mover->SetCustomCameraTarget(cameraTarget.Get());
    }
    for (float t = 0.0f; t < startDelay;) {
        t += GetEngine().time.DeltaTime();
        co_await NextFrame();
    }
    // The night may have ended during the waits above, so this test comes before Scared, the
    // sounds and the animation, none of which then happen.
    if (game && game->IsEnd()) {
        Destroy(GetGameObject());
        co_return;
    }

    if (game) {
        if (fogTarget > -1.0f) game->SetCustomFogTarget(fogTarget);
        if (fogTargetSpeed > -1.0f) game->SetCustomFogTargetSpeed(fogTargetSpeed);
        if (isKillScare) game->Scared(keepCamera);
    }
    // The animator that is timed sits on the spawn point's object, not on the model. Without a
    // spawn point it is null, and StopDelay then ends the scare after a single frame.
    myAnimator = spawnPosition ? spawnPosition->GetGameObject().GetComponent<Animator>() : nullptr;
    if (shouldFixForNotWideScreen)
        GetTransform().SetPosition(GetTransform().Position() + fixOffset);
    // Zeroing the local pose after the change of parent puts the model exactly at the spawn point,
    // so it moves with whatever the animator does to that object.
    if (myGraphics && spawnPosition) {
        myGraphics->SetParent(spawnPosition.Get(), false);
        myGraphics->SetLocalPosition(glm::vec3(0.0f));
        myGraphics->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Both sound delays count from here, before the freeze wait; the shake, explosion and fade
    // delays count from after it.
    StartRoutine("AudioDelay", AudioDelay());
    StartRoutine("IntroAudioDelay", IntroAudioDelay());

    // The camera is held until the wait runs out, or the player has turned past the angle.
    for (float t = 0.0f; t < freezeDelay;) {
        t += GetEngine().time.DeltaTime();
        if (freezeCameraAngleY && cameraTransform &&
            cameraTransform->EulerAngles().y > freezeAngleY)
            break;
        co_await NextFrame();
    }
    if (freezeCamera && game) game->FreezeCamera();
    if (shakeCamera) StartRoutine("ShakeDelay", ShakeDelay());
    if (explosionTemplate) StartRoutine("ExplosionDelay", ExplosionDelay());
    // Enabled before Play, and started from time 0 so that the clip runs its full length, which
    // StopDelay relies on.
    if (myAnimator) {
        myAnimator->SetEnabled(true);
        myAnimator->Play("main", 0, 0.0f);
    }
    if (myGraphicsAnimator) myGraphicsAnimator->SetEnabled(true);
    if (shouldFadeAlphaIn) StartRoutine("FadeAlpha", FadeAlpha(true, fadeAlphaInSpeed, 0.0f));
    if (shouldFadeAlphaOut)
        StartRoutine("FadeAlpha", FadeAlpha(false, fadeAlphaOutSpeed, fadeAlphaOutDelay));
    // Must come after the animator has been started, because StopDelay reads the length of the
    // state it is in.
    StartRoutine("StopDelay", StopDelay());
}

void Monster::PlayOneOf(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    // The empty test also protects the draw below, which has no valid index to return for an empty
    // list.
    if (clips.empty() || !myAudio) return;
    myAudio->clip =
        clips[static_cast<size_t>(GetEngine().random.Range(0, static_cast<int>(clips.size())))];
    myAudio->Play();
}

Routine Monster::AudioDelay() {
    if (audioDelay > 0.0f) co_await WaitForSeconds(audioDelay);
    PlayOneOf(myClips);
}

Routine Monster::IntroAudioDelay() {
    if (introAudioDelay > 0.0f) co_await WaitForSeconds(introAudioDelay);
    PlayOneOf(myIntroClips);
}

Routine Monster::ShakeDelay() {
    if (shakeDelay > 0.0f) co_await WaitForSeconds(shakeDelay);
    if (game) game->CameraShake(1.5f, 0.025f, true, true);
}

Routine Monster::ExplosionDelay() {
    if (explosionDelay > 0.0f) co_await WaitForSeconds(explosionDelay);
    const glm::vec3 at = explosionPivot ? explosionPivot->Position() : GetTransform().Position();
    GetEngine().Instantiate(explosionTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (explosionLight) explosionLight->SetActive(true);
    if (explodeBomb && game) {
        if (BombControllerLink* bomb = game->GetBombController()) bomb->Explode(true);
    }
    // The blast can have its own centre; without one it pushes from where the effect was made.
    const glm::vec3 centre = explosionForce ? explosionForce->Position() : at;
    for (const Handle<Rigidbody>& body : rigidbodies) {
        if (!body) continue;
        // A kinematic body ignores forces, so the debris is released before it is pushed.
        body->isKinematic = false;
        body->AddExplosionForce(explosionStrength, centre, 120.0f);
    }
}

// Here speed is a length in seconds: with 2, each frame adds half its time to t, which reaches 1
// after two seconds. The loop tests at its end, so even a fade of no length writes the final alpha
// once.
Routine Monster::FadeAlpha(bool fadeIn, float speed, float delay) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    float t = 0.0f;
    do {
        // A fade of no length is over at once.
        t = speed > 0.0f ? t + GetEngine().time.DeltaTime() / speed : 1.0f;
        for (const Handle<MaterialRenderer>& renderer : myRenderers) {
            if (renderer) renderer->GetMaterial().SetColorAlpha("_Color", fadeIn ? t : 1.0f - t);
        }
        co_await EndOfFrame();
    } while (t < 1.0f);
}

Routine Monster::StopDelay() {
    // Gives the animator a frame to enter "main" before its state length is read.
    co_await NextFrame();
    if (myAnimator) {
        // The state's own length, then (as the game always has) times the animator's speed.
        const float speed = myAnimator->speed;
        const float length =
            speed == 0.0f ? 0.0f : myAnimator->CurrentStateLength(0) * std::abs(speed);
        // At speed 1 a state of 3 seconds waits 2.9, ending just before the animation does. At
        // speed 0 the result is -0.1 and the wait is skipped.
        const float wait = length * speed - 0.1f;
        if (wait > 0.0f) co_await WaitForSeconds(wait);
    }
    if (myAnimator) myAnimator->SetEnabled(false);
    if (particles) {
        // Detached first, so that particles still in the air outlive the hidden model and fade out
        // within the two seconds before their object is removed.
        particles->GetTransform().SetParent(nullptr, true);
        particles->Stop();
        Destroy(particles->GetGameObject(), 2.0f);
    }
    if (isKillScare) {
        if (game) {
            game->KillScareEnded();
            game->SetFader(true, 0.35f, 0.0f, glm::vec3(0.0f));
        }
    } else {
        // Only the model is hidden, since this object must live on to finish its sound.
        // EndAmbientScare then clears the flag that keeps MonsterController from counting towards
        // the next ambient scare.
        if (myGraphics) myGraphics->GetGameObject().SetActive(false);
        if (MonsterControllerLink* director = game ? game->GetMonsterController() : nullptr)
            director->EndAmbientScare();
    }
    // Set before the sound has finished, so IsScaring turns false while the object still exists.
    hasEnded = true;
    co_await WaitForSeconds(2.0f);
    while (myAudio && myAudio->IsPlaying()) co_await NextFrame();
    Destroy(GetGameObject());
}

}  // namespace gk
