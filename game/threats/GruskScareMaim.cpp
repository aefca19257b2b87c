/*
 * The scare is a chain of routines. CheckScare waits for the right room, then releases the rock,
 * and the rock's StoneHit message starts DeathCameraUpdate. That routine takes the first screen
 * copy and launches the camera, blink and sound routines side by side, while it waits itself to
 * open the game-over screen. The camera routine in turn runs the after-image pulse and stops it
 * when the monster is near. They share the camera transform, the two blur images and the
 * CaptureScreen, so the order in which they start and stop matters.
 */
#include "game/threats/GruskScareMaim.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/links/CameraLink.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

// Distance across the floor, ignoring height.
float Across(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void GruskScareMaim::Start() {
    Engine& engine = GetEngine();
    game = NightLink::Find(engine.scene);
    Camera* camera = Camera::Main(engine);
    if (camera) cameraTransform = &camera->GetTransform();
    if (avalancheBlock) avalancheBlock->SetRotation(engine.random.RotationUniform());
    if (camera) captureScreen = camera->GetComponent<CaptureScreen>();
    StartRoutine("CheckScare", CheckScare());
}

CameraLink* GruskScareMaim::Mover() const {
    return game ? game->GetCameraTransitions() : nullptr;
}

// Without a night or a camera mover this gives none, so a scare that lists available rooms keeps
// waiting unless none is among them.
Rooms GruskScareMaim::TargetRoom() const {
    const CameraLink* mover = Mover();
    return mover ? mover->GetTargetRoom() : Rooms::none;
}

Routine GruskScareMaim::CheckScare() {
    // Blocked rooms are waited out once, at the beginning; entering one later does not hold the
    // scare back.
    if (!blockedRooms.empty()) {
        while (IsOneOf(TargetRoom(), blockedRooms)) co_await NextFrame();
    }
    if (availableRooms.empty()) isReadyToScare = true;
    while (!isReadyToScare) {
        if (IsOneOf(TargetRoom(), availableRooms)) isReadyToScare = true;
        co_await NextFrame();
    }
    for (float t = 0.0f; t < startDelay;) {
        t += GetEngine().time.DeltaTime();
        co_await NextFrame();
    }
    // The night may have ended during the waits above, in which case the scare removes itself
    // without harming the player.
    if (game && game->IsEnd()) {
        hasEnded = true;
        Destroy(GetGameObject());
        co_return;
    }
    if (isKillScare && game) game->Scared(true);
    if (!avalancheBlock) co_return;

    // The rock waits above the floor until the camera comes under it.
    glm::vec3 drop = avalancheBlock->Position();
    // A block at (3, 5, -2) gives the floor point (3, 0, -2). Once the camera is within 2.5 of it
    // across the floor, the block is moved to (3, 8, -2) and falls from there.
    drop.y = 0.0f;
    while (cameraTransform && Across(drop, cameraTransform->Position()) > kDropDistance)
        co_await NextFrame();
    if (game) game->SetAvalancheGround();
    avalancheBlock->SetPosition(drop + glm::vec3(0.0f, kDropHeight, 0.0f));
    if (auto* body = avalancheBlock->GetGameObject().GetComponent<Rigidbody>())
        body->isKinematic = false;
    // The camera's box is switched on with the drop, so that the falling rock has something to
    // hit.
    if (cameraTransform) {
        if (auto* box = cameraTransform->GetGameObject().GetComponent<BoxCollider>())
            box->SetEnabled(true);
    }
}

bool GruskScareMaim::ReceiveMessage(std::string_view message) {
    if (message != "StoneHit") return false;
    StoneHit();
    return true;
}

void GruskScareMaim::StoneHit() {
    if (myAudioJump) {
        myAudioJump->clip = myClipMaim;
        myAudioJump->Play();
    }
    // The mover is made inactive before the routines below begin to place the camera themselves.
    if (CameraLink* mover = Mover()) mover->SetIsActive(false);
    if (game) game->CameraShake(2.0f, 0.05f, true, false);
    if (avalancheBlock) {
        if (auto* body = avalancheBlock->GetGameObject().GetComponent<Rigidbody>())
            body->AddForce({-2.0f, 1.0f, -8.0f}, ForceMode::Impulse);
    }
    if (!cameraTransform) return;
    const glm::vec3 at = cameraTransform->Position();
    // The view sinks straight down: x and z stay, and only the height goes to 1.
    StartRoutine("DeathCameraUpdate", DeathCameraUpdate({at.x, 1.0f, at.z}));
}

Routine GruskScareMaim::DeathCameraUpdate(glm::vec3 pos) {
    // The view sinks to the floor.
    for (float t = 0.0f; t < 1.0f; t += GetEngine().time.DeltaTime()) {
        // Each frame covers 15 percent of what is left, so from height 2 the first two frames give
        // 1.85 and about 1.72.
        if (cameraTransform)
            cameraTransform->SetPosition(Lerp(cameraTransform->Position(), pos, 0.15f));
        co_await NextFrame();
    }
    // The copy is made after this frame's render, so it can be read only after the wait for the
    // next frame.
    if (captureScreen) captureScreen->SheduleCapture();
    co_await NextFrame();
    if (captureScreen) {
        if (!captureScreen->capturedScreenList.empty() && blurImage[0])
            blurImage[0]->texture = captureScreen->capturedScreenList[0];
        // Raised to 2 so that the next capture joins the first instead of replacing it, giving
        // each blur image its own.
        captureScreen->SetCaptureLimit(2);
    }
    StartRoutine("CameraMaimUpdate", CameraMaimUpdate());
    if (fader) StartRoutine("FaderBlink", FaderBlink());
    StartRoutine("AudioDelay", AudioDelay());
    // scareTime counts from the end of the one-second sinking, alongside the routines just
    // started.
    co_await WaitForSeconds(scareTime);
    if (game) game->SetGUI(Rooms::gameover, true);
    hasEnded = true;
}

Routine GruskScareMaim::CameraMaimUpdate() {
    if (cameraTransform && animatedCameraTransform)
        cameraTransform->SetParent(animatedCameraTransform.Get(), true);
    if (animationCamera) {
        animationCamera->SetEnabled(true);
        animationCamera->Play("main", 0, 0.0f);
    }
    // The handle is kept because the pulse has no end of its own and must be stopped from below.
    blurAlphaRoutine = StartRoutine("BlurAlphaUpdate", BlurAlphaUpdate());
    StartRoutine("CameraAnimationUpdate", CameraAnimationUpdate());
    co_await WaitForSeconds(2.0f);
    if (grusk) grusk->SetActive(true);
    while (true) {
        if (grusk && cameraTransform &&
            glm::length(grusk->GetTransform().Position() - cameraTransform->Position()) <
                kLungeDistance) {
            if (myAudioJump && !myClipsJump.empty()) {
                const int pick = GetEngine().random.Range(0, static_cast<int>(myClipsJump.size()));
                myAudioJump->clip = myClipsJump[static_cast<size_t>(pick)];
                myAudioJump->Play();
            }
            // The pulse has to stop before BlurAlphaOff starts, or both would write the same
            // alphas, one raising what the other lowers.
            StopRoutine(blurAlphaRoutine);
            co_await WaitForSeconds(0.2f);
            if (animationCamera) animationCamera->SetEnabled(false);
            StartRoutine("BlurAlphaOff", BlurAlphaOff());
            co_await NextFrame();
            co_return;
        }
        co_await NextFrame();
    }
}

Routine GruskScareMaim::CameraAnimationUpdate() {
    // The camera eases into its mount.
    while (true) {
        // Moves 2 percent of the remaining way to a zero local offset and no local rotation each
        // frame, and keeps holding the camera there.
        if (cameraTransform) {
            cameraTransform->SetLocalPosition(
                Lerp(cameraTransform->LocalPosition(), glm::vec3(0.0f), 0.02f));
            cameraTransform->SetLocalRotation(
                Slerp(cameraTransform->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.02f));
        }
        co_await NextFrame();
    }
}

void GruskScareMaim::SetBlurAlpha(int layer, float alpha) {
    if (const Handle<RawImage>& image = blurImage[static_cast<size_t>(layer)])
        image->color.a = alpha;
}

Routine GruskScareMaim::BlurAlphaUpdate() {
    SetBlurAlpha(0, 0.0f);
    SetBlurAlpha(1, 0.0f);
    float target = 0.5f;
    int rising = 0;
    while (true) {
        if (captureScreen) {
            const std::vector<TextureId>& captures = captureScreen->capturedScreenList;
            // The ids are assigned anew each frame because a later capture replaces, and releases,
            // the one in its slot.
            for (size_t layer = 0; layer < 2 && layer < captures.size(); ++layer) {
                if (blurImage[layer]) blurImage[layer]->texture = captures[layer];
            }
        }
        const Handle<RawImage>& up = blurImage[static_cast<size_t>(rising)];
        const Handle<RawImage>& down = blurImage[static_cast<size_t>(1 - rising)];
        if (up) up->color.a = Lerp(up->color.a, target, 0.02f);
        if (down) down->color.a = Lerp(down->color.a, 0.0f, 0.02f);
        // From 0 towards 0.5, the gap falls below 0.02 after about 160 frames. A missing image
        // counts as risen, so the other layer still gets its turn.
        if (!up || std::abs(up->color.a - target) < 0.02f) {
            target = GetEngine().random.Range(0.4f, 0.6f);
            rising = 1 - rising;
            // Starting from one stored capture, the new one lands in slot 1 just as layer 1 begins
            // to rise, then in slot 0 for layer 0, and so on. The picture is thus swapped on the
            // layer that has nearly faded out.
            if (captureScreen) captureScreen->SheduleCapture();
        }
        co_await NextFrame();
    }
}

Routine GruskScareMaim::BlurAlphaOff() {
    while (true) {
        for (const Handle<RawImage>& image : blurImage) {
            // Takes a fifth off each alpha per frame, so 0.5 becomes 0.4 and then 0.32.
            if (image) image->color.a = Lerp(image->color.a, 0.0f, 0.2f);
        }
        co_await NextFrame();
    }
}

Routine GruskScareMaim::FaderBlink() {
    if (!fader) co_return;
    fader->SetEnabled(true);
    // The curve is chosen once, so changing the setting during a blink does not affect it.
    const AnimationCurve& curve =
        PlayerPreferences::FlashesReduced() && faderCurveReduced.length() > 0 ? faderCurveReduced
                                                                              : faderCurve;
    Color blink = fader->color;
    blink.a = 0.0f;
    for (float t = 0.0f; t < 1.0f;) {
        // fadeSpeed is a length in seconds: a value of 2 makes the blink last two seconds.
        t += GetEngine().time.DeltaTime() / fadeSpeed;
        // The increase adds up frame by frame: at t = 0.6 the speed gains 0.05, and at 0.8 a
        // further 0.25 on top of all gains so far.
        if (t > 0.55f && gruskAnimator) gruskAnimator->speed += t - 0.55f;
        blink.a = curve.Evaluate(t);
        // Going half the remaining way each frame softens jumps in the curve: a step from 0 to 1
        // shows as 0.5, then 0.75.
        if (fader) fader->color = Lerp(fader->color, blink, 0.5f);
        co_await NextFrame();
    }
    co_await NextFrame();
}

Routine GruskScareMaim::AudioDelay() {
    if (audioDelay > 0.0f) co_await WaitForSeconds(audioDelay);
    if (myAudioAmbient) myAudioAmbient->Play();
}

}  // namespace gk
