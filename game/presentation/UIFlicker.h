#pragma once
// Keeps a UI image alive like a flame: its size and tint waver every frame, by smooth noise of
// the real time that has passed (never the shared random generator), so a screen that waits for
// the game never stands still.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/UiImage.h"

namespace gk {

class UIFlicker : public Component {
public:
    Handle<UiImage> image;  // the own image when none is set
    Color dim{0.9f, 0.35f, 0.08f, 0.85f};
    Color bright{1.0f, 0.85f, 0.45f, 1.0f};
    float sizeDepth = 0.14f;  // the size wavers by this share
    float speed = 7.0f;       // noise steps a second
    float seed = 0.0f;

    void Start() override;
    void Update() override;

private:
    glm::vec3 baseScale{1.0f};
};

}  // namespace gk
