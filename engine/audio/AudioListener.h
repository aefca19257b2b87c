#pragma once
// Where the game is heard from: put one on the camera. When several are enabled, the first
// enabled one (in the order they were enabled) is used; with none, the listener stands at the
// world origin looking along +z.

#include "engine/core/Component.h"

namespace gk {

class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gk
