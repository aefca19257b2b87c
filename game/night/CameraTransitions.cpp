/*
 * Moves the main camera between the rooms' viewpoints. GoToTarget records the room, its target and
 * its offset; Update then gives each unpaused frame to one of three movers until that mover finds
 * the camera in place and clears isInTransition. The dig is a path of points rather than one view:
 * currentDigPoint climbs to targetDigPoint on the way in and falls to 0 on the way out. Both walks
 * share currentVelocity, and the path grows as the player digs deeper.
 */
#include "game/night/CameraTransitions.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/night/Game.h"

namespace gk {

// Shifts the views on screens narrower than 1.6 to 1. A 4:3 screen falls short by about 0.267,
// which gives 1.33 for the tunnels, 0.67 for a single tunnel and 0.27 for the vent.
CameraTransitions::Offsets CameraTransitions::ResolutionOffsets(float ratio) {
    Offsets offsets;
    if (ratio < 1.6f) {
        const float a = 1.6f - ratio;
        offsets.tunnels = {0.0f, 0.0f, 5.0f * a};
        offsets.tunnel = {0.0f, 0.0f, 2.5f * a};
        offsets.vent = {0.0f, 0.0f, a};
    }
    return offsets;
}

// The camera has reached a rotation when the two differ by less than 0.01 degrees. Compared as
// rotations, not as Euler triples taken for vectors: a view at yaw 0 would read as 359.99 from
// one side and 0.01 from the other, the triples would never meet and the walk would never end.
bool CameraTransitions::IsAligned(const glm::quat& rotation, const glm::quat& targetRotation) {
    return Angle(rotation, targetRotation) < 0.01f;
}

void CameraTransitions::Start() {
    Engine& engine = GetEngine();
    if (!game) game = Game::Instance();
    if (!playerPrefs) {
        if (SceneObject* holder = engine.scene.FindWithTag(PlayerPreferences::kTag)) {
            playerPrefs = holder->GetComponent<PlayerPreferences>();
        }
    }
    if (!mainCamera) {
        if (Camera* camera = Camera::Main(engine)) mainCamera = &camera->GetTransform();
    }
    const glm::ivec2 screen = engine.GetPlatform().ScreenSize();
    // The height is held to at least 1 so that a screen reported with no height does not divide by
    // zero.
    const Offsets offsets =
        ResolutionOffsets(static_cast<float>(screen.x) / static_cast<float>(std::max(1, screen.y)));
    resolutionOffsetTunnels = offsets.tunnels;
    resolutionOffsetTunnel = offsets.tunnel;
    resolutionOffsetVent = offsets.vent;
}

void CameraTransitions::GoToTarget(Rooms room, bool instant) {
    // Update needs the room being left: coming from the dig, the camera must walk back along the
    // path instead of gliding straight to the target.
    lastRoom = targetRoom;
    // SmoothDamp keeps its speed here between frames; left over from an earlier walk, it would
    // push the camera the old way at the start.
    currentVelocity = glm::vec3(0.0f);
    switch (room) {
        case Rooms::tunnels:
            // The way out begins at the deepest point: with targetDigPoint 3 the camera passes
            // points 3, 2 and 1 and then heads for the tunnels view.
            if (lastRoom == Rooms::dig) currentDigPoint = targetDigPoint;
            target = tunnels;
            resolutionOffsetCurrent = resolutionOffsetTunnels;
            break;
        case Rooms::tunnel1:
            target = tunnel1;
            resolutionOffsetCurrent = resolutionOffsetTunnel;
            break;
        case Rooms::tunnel2:
            target = tunnel2;
            resolutionOffsetCurrent = resolutionOffsetTunnel;
            break;
        case Rooms::tunnel3:
            target = tunnel3;
            resolutionOffsetCurrent = resolutionOffsetTunnel;
            break;
        case Rooms::tunnel4:
            target = tunnel4;
            resolutionOffsetCurrent = resolutionOffsetTunnel;
            break;
        case Rooms::vent:
            target = ventMachine;
            resolutionOffsetCurrent = resolutionOffsetVent;
            break;
        case Rooms::dig:
            target = dig;
            // Each way in starts at the first point again, however deep the last visit ended.
            currentDigPoint = 0;
            resolutionOffsetCurrent = resolutionOffsetTunnels;
            break;
        default:
            break;
    }
    isInstant = instant;
    targetRoom = room;
    isInTransition = true;
}

// Sets a finished walk going again with one more point to reach. The point itself need not exist
// yet; WalkIntoDig makes it on arrival.
void CameraTransitions::AdvanceDigPosition() {
    isInTransition = true;
    targetDigPoint += 1;
}

void CameraTransitions::SetEndDigPoints() {
    for (const Handle<Transform>& point : digExplodedPoints) digPoints.push_back(point);
    // One past the last index, so the walk takes in every exploded point and then one generated
    // beyond them: 5 points and 3 exploded ones give a goal of 8. This does not start a transition
    // by itself.
    targetDigPoint = static_cast<int>(digPoints.size());
}

void CameraTransitions::Update() {
    if ((game && game->IsPaused()) || !isActive || !isInTransition || !mainCamera) return;
    Transform& camera = *mainCamera;
    const float dt = GetEngine().time.DeltaTime();
    if (targetRoom == Rooms::dig) {
        WalkIntoDig(camera, dt);
    } else if (lastRoom == Rooms::dig) {
        WalkOutOfDig(camera, dt);
    } else {
        GlideToRoom(camera);
    }
}

void CameraTransitions::WalkIntoDig(Transform& camera, float dt) {
    if (digPoints.empty()) return;
    // The index has run off the path, so one point is added under dig, kDigPointStep ahead of the
    // last and facing the same way. The index rises by at most one a frame, so adding a single
    // point makes it valid again.
    if (currentDigPoint == static_cast<int>(digPoints.size())) {
        const Handle<Transform>& last = digPoints.back();
        if (!last || !dig) return;
        SceneObject& point = GetEngine().CreateObject(std::to_string(currentDigPoint), dig.Get());
        const glm::vec3 forward = last->LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        point.GetTransform().SetLocalPosition(last->LocalPosition() + forward * kDigPointStep);
        point.GetTransform().SetLocalRotation(last->LocalRotation());
        digPoints.emplace_back(&point.GetTransform());
    }
    const Handle<Transform>& point = digPoints[static_cast<size_t>(currentDigPoint)];
    if (!point) return;
    // A custom target replaces the path point for both position and rotation, and the resolution
    // offset is then left out.
    const glm::vec3 p = customCameraTarget ? customCameraTarget->Position()
                                           : point->Position() - resolutionOffsetCurrent;
    const glm::quat r = customCameraTarget ? customCameraTarget->Rotation() : point->Rotation();
    // Custom speeds count only above -1, so 0 is a real speed and not a request for the defaults
    // of 90 and 0.15.
    camera.SetPosition(SmoothDamp(camera.Position(), p, currentVelocity, 0.25f,
                                  customMoveSpeed > -1.0f ? customMoveSpeed : 90.0f, dt));
    camera.SetRotation(
        Slerp(camera.Rotation(), r, customRotationSpeed > -1.0f ? customRotationSpeed : 0.15f));
    const float distance = glm::length(camera.Position() - p);
    if (currentDigPoint < targetDigPoint) {
        // Points on the way are passed within 1.5 units, so the camera flows through them; only
        // the goal asks for 0.01 units and a matching rotation.
        if (distance < 1.5f) currentDigPoint += 1;
    } else if (distance < 0.01f && IsAligned(camera.Rotation(), r)) {
        isInTransition = false;
        // The walk out of a won night has reached the end of the blown-open tunnel.
        const bool lastNightOrEarlier = !playerPrefs || playerPrefs->CurrentNight() <= 4;
        // The transition is already cleared here, so a new one begun from within this call is not
        // cancelled afterwards. Without preferences the night counts as 4 or earlier.
        if (game && game->IsEnd() && game->IsWin() && lastNightOrEarlier) game->CameraVictoryEnd();
    }
}

void CameraTransitions::WalkOutOfDig(Transform& camera, float dt) {
    glm::vec3 p;
    glm::quat r;
    if (currentDigPoint >= 1 && currentDigPoint < static_cast<int>(digPoints.size()) &&
        digPoints[static_cast<size_t>(currentDigPoint)]) {
        const Transform& point = *digPoints[static_cast<size_t>(currentDigPoint)];
        p = point.Position();
        // Turned round to look back along the path, since the points face into the dig.
        r = LookRotation(-point.Forward());
    } else if (currentDigPoint >= 1) {
        // Past the end of the path (it grows only on the way in): step back to the last point.
        currentDigPoint = static_cast<int>(digPoints.size()) - 1;
        return;
    } else {
        if (!target) return;
        p = target->Position() + resolutionOffsetCurrent;
        r = target->Rotation();
    }
    camera.SetPosition(SmoothDamp(camera.Position(), p, currentVelocity, 0.25f, 90.0f, dt));
    camera.SetRotation(Slerp(camera.Rotation(), r, 0.1f));
    const float distance = glm::length(camera.Position() - p);
    // Point 0 is not visited on the way out: once the index falls to 0, the room's own target
    // becomes the goal and the exact check applies.
    if (currentDigPoint > 0) {
        if (distance < 1.5f) currentDigPoint -= 1;
    } else if (distance < 0.01f && IsAligned(camera.Rotation(), r)) {
        isInTransition = false;
    }
}

void CameraTransitions::GlideToRoom(Transform& camera) {
    if (!target) return;
    const glm::vec3 p = target->Position() + resolutionOffsetCurrent;
    const glm::quat r = target->Rotation();
    // Only this mover heeds isInstant; the two dig walks always take their time. The camera lands
    // on the target, so the check below can end the transition in the same frame.
    if (isInstant) {
        camera.SetPosition(p);
        camera.SetRotation(r);
    } else {
        // Each frame covers a tenth of what is left, whatever the frame time: 10 units become 9,
        // then 8.1, and drop under 0.01 after about 66 frames.
        camera.SetPosition(camera.Position() + (p - camera.Position()) * 0.1f);
        camera.SetRotation(Slerp(camera.Rotation(), r, 0.1f));
    }
    if (glm::length(camera.Position() - p) < 0.01f && IsAligned(camera.Rotation(), r))
        isInTransition = false;
}

}  // namespace gk
