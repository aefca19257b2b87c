#pragma once
// Reports the first collision of its object upwards: the message callMethodName goes to every
// component of the object and of its ancestors, once. With deactivateOnHit the object's
// collider is switched off at every hit.
#include <string>
#include <string_view>
#include "engine/core/Component.h"

namespace gk {

class ColliderSendMessage : public Component {
public:
    std::string callMethodName;
    bool deactivateOnHit = false;
    bool isActive = true;

    bool ReceiveMessage(std::string_view message) override;
};

}  // namespace gk
