#pragma once
// The rock face: six slots in two rows (0..2 above, 3..5 below), each holding its current block.
// A broken block is replaced one step deeper by a block of the next layer, which cannot be
// struck until every slot of the layer in front is cleared; then the night is told, and either
// opens the next layer or sets the bomb.

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "game/links/BlockControllerLink.h"
#include "game/links/NightLink.h"
#include "game/machinery/Block.h"

namespace gk {

// isActive, currentBlockProgress, targetBlockProgress, blockLives and blockCrackEffect come with
// the night's view of the rock face.
class BlockController : public BlockControllerLink {
public:
    std::array<Template, kSlots> blockTemplates;
    std::array<Handle<Block>, kSlots> activeBlocks;
    glm::vec3 blockOffsetUp{0.0f};
    glm::vec3 blockOffsetDown{0.0f};
    std::array<glm::vec3, kSlots> blockPositions{};
    std::array<Handle<Block>, kSlots> blockStacks;  // not used
    std::array<bool, kSlots> activeBlockStates{};
    Handle<NightLink> game;

    // Not the game's own state: how many blocks of each slot have broken, for the automation's
    // state lines.
    std::array<int, kSlots> slotDepths{};

    [[nodiscard]] bool IsBlockActive(const BlockLink& block) const override;
    // Tells the night when the layer in front has no slot left to strike.
    void CheckActiveBlocks();
    void ResetActiveStates() override;
    void ClearBlocks() override;
    void SetActive(bool state) override { isActive = state; }
    [[nodiscard]] const std::array<glm::vec3, kSlots>& BlockPositions() const override {
        return blockPositions;
    }

    void Start() override;
    void Update() override;

private:
    void ReplaceBlock(int slot);
};

}  // namespace gk
