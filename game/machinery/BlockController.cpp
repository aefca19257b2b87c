/*
 * Keeps the rock face filled and tells the night when a layer is cleared. Update swaps a broken
 * block for a new one a step deeper and marks its slot false; once all slots are false,
 * CheckActiveBlocks turns isActive off and calls DestroyedBlocks. Opening the next layer takes
 * both ResetActiveStates and SetActive(true): with the states still false, the next Update would
 * report the layer cleared again.
 */
#include "game/machinery/BlockController.h"

#include <algorithm>

#include "engine/math/Rotation.h"

namespace gk {

void BlockController::Start() {
    for (int i = 0; i < kSlots; ++i) {
        const size_t slot = static_cast<size_t>(i);
        activeBlockStates[slot] = true;
        Block* block = activeBlocks[slot].Get();
        if (!block) continue;
        blockPositions[slot] = block->GetTransform().Position();
        block->SetLives(blockLives);
        block->crackEffect = blockCrackEffect;
    }
    game = NightLink::Find(GetEngine().scene);
}

bool BlockController::IsBlockActive(const BlockLink& block) const {
    const int slot = std::clamp(block.myID, 0, kSlots - 1);
    return activeBlockStates[static_cast<size_t>(slot)] && isActive;
}

void BlockController::Update() {
    if ((game && game->IsPaused()) || !isActive) return;
    for (int i = 0; i < kSlots; ++i) {
        const Block* block = activeBlocks[static_cast<size_t>(i)].Get();
        if (block && block->isBroken) ReplaceBlock(i);
    }
    CheckActiveBlocks();
}

void BlockController::ReplaceBlock(int i) {
    const size_t slot = static_cast<size_t>(i);
    const bool upper = i < kSlots / 2;
    glm::vec3 o = upper ? blockOffsetUp : blockOffsetDown;
    float tilt = 0.0f;
    // The tunnel turns downwards as the dig goes on.
    const int p = currentBlockProgress;
    // Counting from zero, p below 24 covers four layers of six, with no change of height. The
    // fifth (24..29) is tilted and takes 0.32 off the upper row's z; from 30 on, the step follows
    // the broken block's own forward axis.
    if (p < 24) {
        o.y = 0.0f;
    } else if (p < 30) {
        if (upper) o.z -= 0.32f;
        tilt = -7.0f;
    } else {
        o = activeBlocks[slot]->GetTransform().Forward() * o.z;
        tilt = -7.0f;
    }
    Engine& engine = GetEngine();
    SceneObject& object =
        engine.Instantiate(blockTemplates[slot], blockPositions[slot] + o, Euler(tilt, 0.0f, 0.0f));
    blockPositions[slot] += o;
    Block* block = object.GetComponent<Block>();
    if (block) {
        block->currentLives = blockLives;
        block->lives = blockLives;
        block->SetMeshColor();
        block->crackEffect = blockCrackEffect;
    }
    currentBlockProgress += 1;
    slotDepths[slot] += 1;
    activeBlocks[slot] = block;
    // The new block belongs to the layer behind, so IsBlockActive refuses it until
    // ResetActiveStates.
    activeBlockStates[slot] = false;
}

void BlockController::CheckActiveBlocks() {
    if (std::any_of(activeBlockStates.begin(), activeBlockStates.end(), [](bool s) { return s; }))
        return;
    // Cleared before the call, so a SetActive(true) made by the night inside DestroyedBlocks is
    // not undone.
    isActive = false;
    if (game) game->DestroyedBlocks();
}

void BlockController::ResetActiveStates() {
    activeBlockStates.fill(true);
}

void BlockController::ClearBlocks() {
    for (const Handle<Block>& block : activeBlocks) {
        if (block) Destroy(block->GetGameObject());
    }
}

}  // namespace gk
