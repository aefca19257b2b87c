#pragma once
// A block of the rock face, as a tap at the dig face finds it and the pickaxe strikes it.

#include "engine/core/Component.h"

namespace gk {

class Transform;

class BlockLink : public Component {
public:
    // The block's slot, 0..5 (0..2 the upper row, 3..5 the lower).
    int myID = 0;
    bool isBreakable = true;
    // One pickaxe strike, at the moment of impact.
    virtual void Hit() = 0;
    // The block's front face, where a strike's burst is placed; null when it has none.
    [[nodiscard]] virtual const Transform* BlockFace() const = 0;
};

}  // namespace gk
