#pragma once
// The objects of the loaded scene and the survivors of earlier loads, in creation order.
// Finds see only objects active in the hierarchy and return none when nothing matches.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace gk {

class Scene {
public:
    [[nodiscard]] SceneObject* Find(std::string_view name) const;
    [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

    // Enabled components of active objects only.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        for (const auto& object : objects) {
            if (!Visible(*object)) continue;
            for (const auto& component : object->Components()) {
                if (!component->IsEnabled()) continue;
                if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (const auto& object : objects) {
            if (!Visible(*object)) continue;
            for (const auto& component : object->Components()) {
                if (!component->IsEnabled()) continue;
                if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
            }
        }
        return found;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Objects() const {
        return objects;
    }
    [[nodiscard]] int ObjectCount() const { return static_cast<int>(objects.size()); }

private:
    friend class Engine;
    static bool Visible(const SceneObject& object) {
        return object.ActiveInHierarchy() && !object.destroyed;
    }
    std::vector<std::unique_ptr<SceneObject>> objects;
};

}  // namespace gk
