/*
 * Works out which graphics draw, in what order and where, and which of them a touch hits.
 * BuildDrawList starts at each active root canvas and walks its tree once, handing placement, clip
 * and group state down, so entries come out ready to use. RaycastTop reads that list backwards.
 * The Graphic methods answer the same questions for a single object by walking up through its
 * parents instead, so a change to the clipping or group rules has to be made in both places.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace gk {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

const Canvas* Graphic::GetCanvas() const {
    // The nearest canvas may be nested in another one, so the search goes on to the root of its
    // tree.
    const Canvas* nearest = GetGameObject().GetComponentInParent<Canvas>();
    return nearest ? &nearest->RootCanvas() : nullptr;
}

Color Graphic::DrawColor() const {
    Color drawn = color;
    drawn.a *= CanvasGroup::GroupAlpha(GetGameObject());
    return drawn;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    const RectTransform* rect = GetRectTransform();
    if (!rect || !GetCanvas()) return false;
    if (!CanvasGroup::GroupsBlockRaycasts(GetGameObject())) return false;
    // Starts at the parent: a clipping rectangle limits what is below it, not the graphics on its
    // own object.
    for (const Transform* at = GetTransform().GetParent(); at; at = at->GetParent()) {
        const auto* above = at->GetGameObject().GetComponent<RectTransform>();
        if (above && above->ClipsChildren() && !above->ContainsScreenPoint(screenPoint))
            return false;
    }
    return rect->ContainsScreenPoint(screenPoint);
}

namespace {

// What an object receives from above. It is passed by value, so changes made for one subtree never
// reach its siblings.
struct Inherited {
    RectTransform::Placed placed;
    std::optional<Rect> clip;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
};

void CollectDepthFirst(const SceneObject& object, Inherited state, bool isRoot,
                       std::vector<DrawEntry>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
    // One look at each component (casts are most of the cost here): the rectangle, the
    // object's own groups, and its graphics, which take the rectangle and the groups after.
    const RectTransform* rect = nullptr;
    bool ignoresParents = false;
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    // Entries from this index on belong to this object, because its children are appended only
    // after the loops below.
    const size_t first = out.size();
    for (const auto& component : object.Components()) {
        Component* at = component.get();
        if (const auto* group = dynamic_cast<const CanvasGroup*>(at)) {
            if (!group->IsEnabled()) continue;
            ignoresParents = ignoresParents || group->ignoreParentGroups;
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
            interactable = interactable && group->interactable;
        } else if (!rect && (rect = dynamic_cast<const RectTransform*>(at)) != nullptr) {
            // placed below, once the loop has seen everything
        } else if (auto* graphic = dynamic_cast<Graphic*>(at)) {
            if (!graphic->IsActiveAndEnabled()) continue;
            DrawEntry& entry = out.emplace_back();
            entry.graphic = graphic;
        }
    }
    if (!rect) {
        out.resize(first);  // a graphic draws only in a rectangle
    } else if (!isRoot) {
        // The root keeps the screen rectangle and canvas scale it started with. An object without
        // a RectTransform passes its parent's placement on unchanged.
        state.placed = rect->PlaceInParent(state.placed);
    }
    // Groups that ignore their parents start afresh from this object.
    state.alpha = ignoresParents ? alpha : state.alpha * alpha;
    // Once false above, a flag can become true again only below a group that ignores its parents.
    // Alpha follows the same pattern: 0.5 above and 0.5 here give 0.25, or 0.5 when the parents
    // are ignored.
    state.blocks = blocks && (ignoresParents || state.blocks);
    state.interactable = interactable && (ignoresParents || state.interactable);
    for (size_t i = first; i < out.size(); ++i) {
        out[i].rect = state.placed.rect;
        out[i].clip = state.clip;
        out[i].groupAlpha = state.alpha;
        out[i].groupsBlockRaycasts = state.blocks;
        out[i].groupsInteractable = state.interactable;
    }
    // Comes after the entries are filled, so the new clip applies to children only. Nested clips
    // intersect; if they do not meet, the result has negative size and contains no point.
    if (rect && rect->ClipsChildren()) {
        state.clip = state.clip ? state.clip->Intersection(state.placed.rect) : state.placed.rect;
    }
    for (const Transform* child : object.GetTransform().Children()) {
        CollectDepthFirst(child->GetGameObject(), state, false, out);
    }
}

}  // namespace

std::vector<DrawEntry> BuildDrawList(const Scene& scene) {
    std::vector<const Canvas*> roots;
    for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        // Nested canvases are left out because the walk from their root reaches them; starting
        // there as well would list their graphics twice.
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) roots.push_back(canvas);
    }
    // The sort must be stable so that canvases of equal order keep the order in which the scene
    // returned them.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<DrawEntry> list;
    for (const Canvas* canvas : roots) {
        Inherited start;
        start.placed = {canvas->PixelRect(), glm::vec2(canvas->ScaleFactor())};
        CollectDepthFirst(canvas->GetGameObject(), start, true, list);
    }
    return list;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    std::vector<Graphic*> order;
    for (const DrawEntry& entry : BuildDrawList(scene)) order.push_back(entry.graphic);
    return order;
}

Graphic* RaycastTop(const Scene& scene, glm::vec2 screenPoint) {
    const std::vector<DrawEntry> list = BuildDrawList(scene);
    // The last entry is drawn on top, so the first hit from the back wins. Inactive graphics need
    // no test, as they never enter the list.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->graphic->raycastTarget && it->groupsBlockRaycasts &&
            it->rect.Contains(screenPoint) && (!it->clip || it->clip->Contains(screenPoint))) {
            return it->graphic;
        }
    }
    return nullptr;
}

}  // namespace gk
