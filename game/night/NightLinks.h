#pragma once
// What the night controller asks of the threats and tools that join the night later: the monster
// director, the eyes, the rock face, the pickaxe and the bomb. Each is a component base with
// exactly the calls and fields the night uses, under the names those parts give them; the real
// component derives from its link (MonsterController from MonsterControllerLink, and so on), so
// the night is built and tested without them and a missing part is a null handle it skips.

#include "engine/core/Component.h"

namespace gk {

// The monster meter and scare director.
class MonsterControllerLink : public Component {
public:
    virtual void SetActive(bool state) = 0;
    virtual void LowerScare(bool bonusActive) = 0;
};

// The eyes in the tunnels.
class EyesControllerLink : public Component {
public:
    // True when eyes were chased away in that tunnel (0..3).
    virtual bool VanishEyes(int tunnelID) = 0;
};

// The rock face.
class BlockLink : public Component {};
class BlockControllerLink : public Component {
public:
    bool isActive = false;
    int currentBlockProgress = 0;
    int targetBlockProgress = 0;
    int blockLives = 0;
    int blockCrackEffect = 0;
    [[nodiscard]] virtual bool IsBlockActive(const BlockLink& block) const = 0;
};

class PickAxeLink : public Component {
public:
    float hitSpeed = 0.0f;
    float afterHitDelay = 0.0f;
    [[nodiscard]] virtual bool IsReadyToHit() const = 0;
    virtual void HitBlock(BlockLink& block) = 0;
    virtual void SetActive(bool state) = 0;
};

class BombControllerLink : public Component {
public:
    int bombTimer = 0;
    bool isSet = false;
    virtual void SetActive(bool state) = 0;
};

}  // namespace gk
