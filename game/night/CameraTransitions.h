#pragma once
// Moves the main camera between the views of the rooms. Between the hub, the tunnels and the
// vent room it glides straight to the room's view; into the dig face it walks a path of points,
// one point further for each broken wall section, and walks it backwards on the way out. A
// won night extends the path through the blown-open tunnel and reports the end of that walk.
//
// Narrow screens (ratio below 1.6) pull the hub, tunnel and vent views back along z so the
// rooms still fit.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/links/CameraLink.h"
#include "game/links/Rooms.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {

class Game;

class CameraTransitions : public CameraLink {
public:
    // How far each added path point lies beyond the last one.
    static constexpr float kDigPointStep = 2.62867f;

    Handle<Transform> tunnels, tunnel1, tunnel2, tunnel3, tunnel4, ventMachine, dig;
    std::vector<Handle<Transform>> digPoints;
    std::vector<Handle<Transform>> digExplodedPoints;
    int targetDigPoint = 1;
    Handle<Transform> mainCamera;
    glm::vec3 resolutionOffsetTunnels{0.0f}, resolutionOffsetTunnel{0.0f},
        resolutionOffsetVent{0.0f};
    glm::vec3 resolutionOffsetCurrent{0.0f};
    float customMoveSpeed = -1.0f;
    float customRotationSpeed = -1.0f;
    Handle<Transform> customCameraTarget;
    Rooms lastRoom = Rooms::tunnels, targetRoom = Rooms::tunnels;
    Handle<Transform> target;
    bool isActive = true;
    bool isInTransition = false;
    bool isInstant = false;
    int currentDigPoint = 0;
    glm::vec3 currentVelocity{0.0f};
    Handle<Game> game;
    Handle<PlayerPreferences> playerPrefs;

    void Start() override;
    void Update() override;

    void GoToTarget(Rooms room, bool instant);
    void AdvanceDigPosition();
    void SetEndDigPoints();
    [[nodiscard]] Rooms GetTargetRoom() const override { return targetRoom; }
    [[nodiscard]] bool IsActive() const override { return isActive; }
    void SetIsActive(bool value) override { isActive = value; }
    [[nodiscard]] bool IsInTransition() const override { return isInTransition; }
    void SetCustomMoveSpeed(float speed) override { customMoveSpeed = speed; }
    void SetCustomRotationSpeed(float speed) override { customRotationSpeed = speed; }
    void SetCustomCameraTarget(Transform* value) override { customCameraTarget = value; }

    // The screen-shape corrections for a screen of this ratio (width / height).
    struct Offsets {
        glm::vec3 tunnels{0.0f}, tunnel{0.0f}, vent{0.0f};
    };
    [[nodiscard]] static Offsets ResolutionOffsets(float ratio);
    // Whether a camera rotation counts as having reached a target rotation.
    [[nodiscard]] static bool IsAligned(const glm::quat& rotation, const glm::quat& target);

private:
    void WalkIntoDig(Transform& camera, float dt);
    void WalkOutOfDig(Transform& camera, float dt);
    void GlideToRoom(Transform& camera);
};

}  // namespace gk
