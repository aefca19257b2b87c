#pragma once
// The rock face as the night sets it up and asks it, and as the bomb finds where to be set.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gk {

class BlockLink;

class BlockControllerLink : public Component {
public:
    static constexpr int kSlots = 6;

    bool isActive = false;
    int currentBlockProgress = 0;
    int targetBlockProgress = 60;
    int blockLives = 10;
    int blockCrackEffect = 2;
    [[nodiscard]] virtual bool IsBlockActive(const BlockLink& block) const = 0;
    // Every slot of the next layer can be struck.
    virtual void ResetActiveStates() = 0;
    // The current blocks are gone (the blast).
    virtual void ClearBlocks() = 0;
    virtual void SetActive(bool state) = 0;
    // Where the current block of each slot stands.
    [[nodiscard]] virtual const std::array<glm::vec3, kSlots>& BlockPositions() const = 0;
};

}  // namespace gk
