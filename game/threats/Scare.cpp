/*
 * Plays a screen scare from a single routine, CheckScare, which waits for the target room, sets
 * the fog, sits out a start delay and then animates the fader and picture frame by frame for
 * scareTime. The sound runs beside it in AudioDelay. For a kill scare, Scared and KillScareEnded
 * bracket the animation, so the night is told of the loss before the first image shows.
 */
#include "game/threats/Scare.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/links/CameraLink.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {

void Scare::Start() {
    game = NightLink::Find(GetEngine().scene);
    if (Camera* camera = Camera::Main(GetEngine())) cameraTransform = &camera->GetTransform();
    StartRoutine("CheckScare", CheckScare());
}

Rooms Scare::TargetRoom() const {
    const CameraLink* mover = game ? game->GetCameraTransitions() : nullptr;
    return mover ? mover->GetTargetRoom() : Rooms::none;
}

Routine Scare::CheckScare() {
    if (!blockedRooms.empty()) {
        while (IsOneOf(TargetRoom(), blockedRooms)) co_await NextFrame();
    }
    // Without this an empty list would leave the loop below with no room to wait for.
    if (availableRooms.empty()) isReadyToScare = true;
    while (!isReadyToScare) {
        if (IsOneOf(TargetRoom(), availableRooms)) isReadyToScare = true;
        co_await NextFrame();
    }
    if (game) {
        // Set before the start delay, so the fog can begin to change ahead of the flash.
        if (fogTarget > -1.0f) game->SetCustomFogTarget(fogTarget);
        if (fogTargetSpeed > -1.0f) game->SetCustomFogTargetSpeed(fogTargetSpeed);
    }
    for (float t = 0.0f; t < startDelay;) {
        t += GetEngine().time.DeltaTime();
        co_await NextFrame();
    }
    if (game && game->IsEnd()) {
        hasEnded = true;
        Destroy(GetGameObject());
        co_return;
    }

    // The flash.
    if (isKillScare && game) game->Scared(false);
    const bool reduced = PlayerPreferences::FlashesReduced();
    if (fader) {
        // Keeps the target's colour with alpha 0, so the fade below raises only the opacity.
        if (reduced) fader->color = {faderColor.r, faderColor.g, faderColor.b, 0.0f};
        fader->SetEnabled(true);
    }
    // Remembered because the reduced fade overwrites the alpha and has to end at the picture's own
    // value.
    const float pictureAlpha = monsterImage ? monsterImage->color.a : 0.0f;
    if (monsterImage) monsterImage->SetEnabled(true);
    if (shake) shake->SetEnabled(true);
    StartRoutine("AudioDelay", AudioDelay());
    const glm::vec3 target(scaleTarget);
    for (float t = 0.0f; t < scareTime;) {
        t += GetEngine().time.DeltaTime();
        // A share of the remaining gap is closed each frame, so the change slows as it nears the
        // target. For the scale, going from 1 to 12 at speed 2 adds 0.73 in the first frame and
        // less in each one after.
        if (fader && t > fadeDelay)
            fader->color = Lerp(fader->color, faderColor, fadeSpeed / 30.0f);
        if (shake && t > shakeTime) shake->SetEnabled(false);
        if (monster && monster->GetTransform().LocalScale() != target) {
            Transform& picture = monster->GetTransform();
            picture.SetLocalScale(Lerp(picture.LocalScale(), target, scaleSpeed / 30.0f));
        }
        // The first pass runs before the routine first yields, so the picture is not drawn at full
        // strength beforehand. At 0.25 seconds it has half its alpha.
        if (reduced && monsterImage)
            monsterImage->color.a = pictureAlpha * std::min(1.0f, t / kReducedFadeInSeconds);
        co_await NextFrame();
    }
    if (isKillScare && game) game->KillScareEnded();
    if (monsterImage) monsterImage->SetEnabled(false);
    hasEnded = true;
}

// The delay counts from the flash, not from the object's start.
Routine Scare::AudioDelay() {
    if (audioDelay > 0.0f) co_await WaitForSeconds(audioDelay);
    if (myClips.empty() || !myAudio) co_return;
    myAudio->clip =
        myClips[static_cast<size_t>(GetEngine().random.Range(0, static_cast<int>(myClips.size())))];
    myAudio->Play();
}

}  // namespace gk
