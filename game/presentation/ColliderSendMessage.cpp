/*
 * Answers only the collision message, and uses isActive as a latch on the upward report.
 */
#include "game/presentation/ColliderSendMessage.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace gk {

bool ColliderSendMessage::ReceiveMessage(std::string_view message) {
    if (message != "OnCollisionEnter") return false;
    if (isActive) {
        // Cleared before sending, so a hit arriving during the send is not reported again.
        isActive = false;
        GetGameObject().SendMessageUpwards(callMethodName);
    }
    if (deactivateOnHit) {
        if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(false);
    }
    return true;
}

}  // namespace gk
