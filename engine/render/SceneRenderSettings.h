#pragma once
// The look a scene brings with it: a scene that builds one of these (fog, ambient light) is drawn
// with its settings instead of the renderer's own, and they go away with the scene.

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace gk {

class SceneRenderSettings final : public Component {
public:
    RenderSettings settings;
};

}  // namespace gk
