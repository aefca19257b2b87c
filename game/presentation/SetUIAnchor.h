#pragma once
// Moves a UI element under the nearest canvas above it on its first frame, keeping its local
// position, rotation and scale. The anchor value is kept for the scene's layout; nothing reads it.
#include "engine/core/Component.h"

namespace gk {

enum class UIAnchors {
    topLeft = 0,
    top = 1,
    topRight = 2,
    centerLeft = 3,
    center = 4,
    centerRight = 5,
    bottomLeft = 6,
    bottom = 7,
    bottomRight = 8,
};

class SetUIAnchor : public Component {
public:
    UIAnchors anchor = UIAnchors::center;

    void Start() override;
};

}  // namespace gk
