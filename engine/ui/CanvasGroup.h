#pragma once
// A group setting over a UI subtree: its alpha multiplies the alpha of everything below it
// (nested groups multiply), interactable=false anywhere above a control stops it taking presses,
// and blocksRaycasts=false anywhere above a graphic lets touches pass through it. Alpha on its
// own gates nothing: a fully transparent group still blocks and its controls still work.
// A group with ignoreParentGroups stops the walk upwards. Disabled groups have no effect.

#include "engine/core/Component.h"

namespace gk {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every group on the object and its ancestors.
    [[nodiscard]] static float GroupAlpha(const SceneObject& object);
    [[nodiscard]] static bool GroupsAllowInteraction(const SceneObject& object);
    [[nodiscard]] static bool GroupsBlockRaycasts(const SceneObject& object);
};

}  // namespace gk
