/*
 * Moves the pickaxe's pivot, which has two drivers that take turns. Update eases it to the swaying
 * rest pose, or sinks it once put away; the Swing routine that HitBlock starts drives it through a
 * strike. isHittingUpdate says which of them has the pivot, and isHitting holds off the next
 * strike until the delay after the impact is over. A pause holds both drivers.
 */
#include "game/machinery/PickAxe.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

namespace gk {

void PickAxe::Awake() {
    myTransform = &GetTransform();
    if (Camera* camera = Camera::Main(GetEngine())) mainCamera = &camera->GetTransform();
    if (myPivot) {
        originalPosition = myPivot->LocalPosition();
        originalRotation = myPivot->LocalRotation();
    }
}

void PickAxe::Start() {
    game = NightLink::Find(GetEngine().scene);
}

void PickAxe::Update() {
    if ((game && game->IsPaused()) || !myPivot) return;
    // Easing during a swing would pull against the pose Swing sets. After the impact
    // isHittingUpdate is already false, so the pick drifts back to rest while isHitting still
    // refuses a new strike.
    if (isActive && !isHittingUpdate) {
        IdleShakeUpdate();
        myPivot->SetLocalPosition(
            Lerp(myPivot->LocalPosition(), idlePosition + idleShakeCurrent, 0.075f));
        myPivot->SetLocalRotation(Slerp(myPivot->LocalRotation(), Euler(idleRotation), 0.075f));
    } else if (!isActive && lerpTimer < 3.0f) {
        // Sinking lasts three unpaused seconds, counted from the zero SetActive(false) writes;
        // after that the pivot is left alone.
        lerpTimer += GetEngine().time.DeltaTime();
        const glm::vec3 at = myPivot->LocalPosition();
        myPivot->SetLocalPosition(Lerp(at, {at.x, -10.0f, at.z}, 0.075f));
        myPivot->SetLocalRotation(Slerp(myPivot->LocalRotation(), originalRotation, 0.075f));
    }
}

void PickAxe::IdleShakeUpdate() {
    if (idleShakeTime <= 0.0f) return;
    // The phase runs from 0 to 1 over idleShakeTime and then wraps: at 2 seconds a round, 0.5
    // seconds in reads the curves at 0.25.
    const float phase = idleShakeTimeCurrent / idleShakeTime;
    if (idleShake.x != 0.0f) idleShakeCurrent.x = idleShake.x * idleShakeX.Evaluate(phase);
    if (idleShake.y != 0.0f) idleShakeCurrent.y = idleShake.y * idleShakeY.Evaluate(phase);
    if (idleShake.z != 0.0f) idleShakeCurrent.z = idleShake.z * idleShakeZ.Evaluate(phase);
    idleShakeTimeCurrent += GetEngine().time.DeltaTime();
    if (idleShakeTimeCurrent > idleShakeTime) idleShakeTimeCurrent = 0.0f;
}

void PickAxe::SetActive(bool state) {
    isActive = state;
    // A swing stopped below never reaches the lines that clear these flags, so without this the
    // pick would stay unready for good.
    isHitting = false;
    isHittingUpdate = false;
    if (state) {
        GetTransform().SetParent(cameraPivot.Get(), false);
        GetTransform().SetLocalPosition(glm::vec3(0.0f));
        GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    lerpTimer = 0.0f;
    GetTransform().SetParent(nullptr, true);
    StopAllRoutines();  // a swing under way is dropped without striking
}

void PickAxe::HitBlock(BlockLink& block) {
    if (isHitting) return;
    isHitting = true;
    isHittingUpdate = true;
    StartRoutine("Swing", Swing(&block));
}

Routine PickAxe::Swing(Handle<BlockLink> block) {
    Engine& engine = GetEngine();
    // Clamped so that an ID outside 0 to 5 still picks a valid slot; a block already gone takes
    // slot 0.
    const size_t s = static_cast<size_t>(std::clamp(block ? block->myID : 0, 0, kSlots - 1));
    const glm::vec3 w{pivotTargetXRotations[s], 0.0f, 0.0f};
    const glm::vec3 startPosition = myPivot ? myPivot->LocalPosition() : glm::vec3(0.0f);
    const glm::quat startRotation =
        myPivot ? myPivot->LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat strike = Euler(pivotRotations[s] + w);
    float t = 0.0f;
    while (t < hitSpeed) {
        // Time stands still during a pause, so the swing goes on from the pose it had reached.
        if (game && game->IsPaused()) {
            co_await NextFrame();
            continue;
        }
        const float k = hitCurve.Evaluate(t / hitSpeed);
        if (myPivot) {
            myPivot->SetLocalPosition(Lerp(startPosition, pivotPositions[s], k));
            myPivot->SetLocalRotation(Slerp(startRotation, strike, k));
        }
        t += engine.time.DeltaTime();
        // No wait follows the last step, so the impact comes in the same frame as the last pose.
        // With hitSpeed 1 and frames of 0.25 seconds, poses are set at 0, 0.25, 0.5 and 0.75, and
        // the block is struck right after the fourth.
        if (t < hitSpeed) co_await NextFrame();
    }

    // The impact. The block may have gone with the blast while the pick was in the air.
    if (block) {
        block->Hit();
        const Template& effect = block->isBreakable ? breakableHitEffect : unbreakableHitEffect;
        if (effect && hitPivot) {
            const glm::vec3 head = hitPivot->Position();
            const Transform* face = block->BlockFace();
            // The burst takes x and y from the pick's head but its depth from the block's face, so
            // it appears on the rock even when the head stops short of it or goes in.
            const float depth = face ? face->Position().z : head.z;
            const glm::vec3 toCamera =
                mainCamera ? mainCamera->Position() - head : glm::vec3(0, 0, -1);
            engine.Instantiate(effect, {head.x, head.y, depth}, LookRotation(toCamera));
        }
    }
    isHittingUpdate = false;
    co_await WaitForSeconds(afterHitDelay);
    isHitting = false;
}

}  // namespace gk
