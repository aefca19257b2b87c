#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
// An object is active in the hierarchy when it and all its ancestors are active; only then
// do its enabled components run. Objects are owned by the scene, components by their object.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace gk {

class Engine;

class SceneObject : public EngineObject {
public:
    static constexpr int kTappableLayer = 8;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Never moves, changes or hides once built: its renderers may be merged with others
    // (StaticBatching).
    bool isStatic = false;

    SceneObject(Engine& engine, std::string name);
    ~SceneObject();

    [[nodiscard]] Engine& GetEngine() const { return engine; }
    [[nodiscard]] Transform& GetTransform() const { return *transform; }
    [[nodiscard]] bool ActiveSelf() const { return activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activating runs Awake (the first time) and OnEnable of every component that becomes
    // live, here and below, inside the call; deactivating runs OnDisable and stops routines.
    void SetActive(bool value);
    [[nodiscard]] bool CompareTag(std::string_view value) const { return tag == value; }
    [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested; }

    // Adds a component; on an active object its Awake and OnEnable run inside the call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), OverriddenSteps<T>());
        return ref;
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components) {
            if (component->destroyed) continue;
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components) {
            if (component->destroyed) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    // Calls the message on every component of this object (and, upwards, of its ancestors).
    // Inactive objects receive nothing; no answer is no error.
    void SendMessage(std::string_view message);
    void SendMessageUpwards(std::string_view message);

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const {
        return components;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, uint8_t steps);
    // Recomputes active-in-hierarchy for this subtree and runs the steps it implies.
    void RefreshHierarchy();

    Engine& engine;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool survivesLoad = false;
    bool destroyRequested = false;
    bool destroyed = false;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform->Children()) {
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform->Children()) {
        for (T* below : child->GetGameObject().GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(below);
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* at = transform; at; at = at->GetParent()) {
        if (T* found = at->GetGameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object->GetComponent<T>();
}

}  // namespace gk
