/*
 * Folds the settings of the CanvasGroups on an object and its ancestors into one answer. The three
 * queries share one upward walk and differ only in how they combine what it visits.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace gk {

namespace {

// Calls visit for every enabled group from the object upwards, until one ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
    // The walk starts at the object itself, so a group counts for graphics on its own object too.
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        bool stop = false;
        for (const CanvasGroup* group : at->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) continue;
            visit(*group);
            // The flag only ends the walk after this object's components are done, so sibling
            // groups still count whatever their order.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    // Groups of 0.5 and 0.4 give 0.2; with no group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

}  // namespace gk
