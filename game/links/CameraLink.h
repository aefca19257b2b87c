#pragma once
// The camera mover as the scares see it: where the player is heading, whether it runs, and the
// overrides a kill scare imposes on its moves (-1 and none give them back).

#include "engine/core/Component.h"
#include "game/links/Rooms.h"

namespace gk {

class Transform;

class CameraLink : public Component {
public:
    [[nodiscard]] virtual Rooms GetTargetRoom() const = 0;
    [[nodiscard]] virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool value) = 0;
    [[nodiscard]] virtual bool IsInTransition() const = 0;
    virtual void SetCustomMoveSpeed(float speed) = 0;
    virtual void SetCustomRotationSpeed(float speed) = 0;
    virtual void SetCustomCameraTarget(Transform* target) = 0;
};

}  // namespace gk
