#pragma once
// The pickaxe in the player's hands at the dig face: at rest in front of the camera, swung along
// its curve to the strike pose of the tapped block's slot, striking at the end of the swing with a
// burst of chips or sparks, and ready again a short delay after. Put away, it leaves the camera
// and sinks out of view.

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "game/links/BlockLink.h"
#include "game/links/NightLink.h"
#include "game/links/PickAxeLink.h"

namespace gk {

// hitSpeed (seconds a swing takes, 1) and afterHitDelay (0.25) come with the night's view of the
// pickaxe.
class PickAxe : public PickAxeLink {
public:
    static constexpr int kSlots = 6;

    PickAxe() {
        hitSpeed = 1.0f;
        afterHitDelay = 0.25f;
    }

    Template breakableHitEffect;
    Template unbreakableHitEffect;
    Handle<Transform> hitPivot;
    Handle<Transform> myPivot;
    Handle<Transform> cameraPivot;
    AnimationCurve hitCurve;
    glm::vec3 idleShake{0.0f};
    float idleShakeTime = 2.0f;
    AnimationCurve idleShakeX, idleShakeY, idleShakeZ;
    glm::vec3 idlePosition{0.0f};
    glm::vec3 idleRotation{0.0f};
    std::array<glm::vec3, kSlots> pivotPositions{};
    std::array<glm::vec3, kSlots> pivotRotations{};
    std::array<float, kSlots> pivotTargetXRotations{};
    Handle<Transform> myTransform;
    Handle<Transform> mainCamera;
    glm::vec3 originalPosition{0.0f};
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 idleShakeCurrent{0.0f};
    float idleShakeTimeCurrent = 0.0f;
    float lerpTimer = 0.0f;
    bool isHitting = false;
    bool isHittingUpdate = false;
    bool isActive = false;
    Handle<NightLink> game;

    void HitBlock(BlockLink& block) override;
    [[nodiscard]] bool IsReadyToHit() const override {
        return isActive && !isHitting && !isHittingUpdate;
    }
    void SetActive(bool state) override;
    // The rest pose's slow sway, when idleShake is set.
    void IdleShakeUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine Swing(Handle<BlockLink> block);
};

}  // namespace gk
