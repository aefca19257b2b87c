/*
 * Reparents the element once, in Start, to the nearest canvas.
 */
#include "game/presentation/SetUIAnchor.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace gk {

void SetUIAnchor::Start() {
    Transform* parent = GetTransform().GetParent();
    // The search starts at the parent, so a canvas on this object itself is not chosen.
    Canvas* canvas = parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    if (!canvas) return;
    GetTransform().SetParent(&canvas->GetTransform(), false);
}

}  // namespace gk
