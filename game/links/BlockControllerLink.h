#pragma once
// The rock face as the night sets it up and asks it.

#include "engine/core/Component.h"

namespace gk {

class BlockLink;

class BlockControllerLink : public Component {
public:
    bool isActive = false;
    int currentBlockProgress = 0;
    int targetBlockProgress = 0;
    int blockLives = 0;
    int blockCrackEffect = 0;
    [[nodiscard]] virtual bool IsBlockActive(const BlockLink& block) const = 0;
    // Every slot of the next layer can be struck.
    virtual void ResetActiveStates() = 0;
    // The current blocks are gone (the blast).
    virtual void ClearBlocks() = 0;
};

}  // namespace gk
