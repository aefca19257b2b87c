/*
 * Takes only the camera's rotation, not its position, so billboards that share a camera stay
 * parallel to one another.
 */
#include "game/presentation/CameraFacingBillboard.h"

#include "engine/core/Transform.h"

namespace gk {

void CameraFacingBillboard::Update() {
    if (!m_Camera) return;
    const glm::quat view = m_Camera->GetTransform().Rotation();
    Transform& transform = GetTransform();
    transform.LookAt(transform.Position() + view * glm::vec3(0.0f, 0.0f, -1.0f),
                     view * glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace gk
