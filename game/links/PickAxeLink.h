#pragma once
// The pickaxe as the night sets it up and hands it the block a tap found.

#include "engine/core/Component.h"

namespace gk {

class BlockLink;

class PickAxeLink : public Component {
public:
    float hitSpeed = 0.0f;
    float afterHitDelay = 0.0f;
    [[nodiscard]] virtual bool IsReadyToHit() const = 0;
    virtual void HitBlock(BlockLink& block) = 0;
    virtual void SetActive(bool state) = 0;
};

}  // namespace gk
