/*
 * Scans the objects front to back, so among duplicates the earliest wins, and an object whose
 * destroyed flag is set is skipped even while it is still in the list. The returned pointers are
 * non-owning.
 */
#include "engine/core/Scene.h"

namespace gk {

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects) {
        if (Visible(*object) && object->name == name) return object.get();
    }
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects) {
        if (Visible(*object) && object->tag == tag) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects) {
        if (Visible(*object) && object->tag == tag) found.push_back(object.get());
    }
    return found;
}

}  // namespace gk
