#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace gk {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

const Canvas* Graphic::GetCanvas() const {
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
    return rect->ContainsScreenPoint(screenPoint);
}

namespace {

void CollectDepthFirst(const SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
    }
    for (const Transform* child : object.GetTransform().Children()) CollectDepthFirst(child->GetGameObject(), out);
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    std::vector<const Canvas*> roots;
    for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> order;
    for (const Canvas* canvas : roots) CollectDepthFirst(canvas->GetGameObject(), order);
    return order;
}

Graphic* RaycastTop(const Scene& scene, glm::vec2 screenPoint) {
    const std::vector<Graphic*> order = GraphicsInDrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->Raycast(screenPoint)) return *it;
    }
    return nullptr;
}

}  // namespace gk
