/*
 * Keeps an object's components attached and its active state in step with its ancestors. A change
 * of active flag or parent ends in RefreshHierarchy, which recomputes the state and descends only
 * where it changed. While the engine is building, wake-ups are queued instead of run.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gk {

SceneObject::SceneObject(Engine& owner, std::string objectName)
    : name(std::move(objectName)), engine(owner) {
    auto own = std::make_unique<Transform>();
    transform = own.get();
    Attach(std::move(own), 0);
}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component, uint8_t steps) {
    // The reference outlives the move below: only the owning pointer changes hands, the component
    // stays where it is on the heap.
    Component& added = *component;
    added.object = this;
    added.steps = steps;
    components.push_back(std::move(component));
    engine.Register(added);
    if (engine.buildDepth > 0) {
        engine.pendingWake.emplace_back(*this);  // the build wakes its objects when it ends
        return;
    }
    engine.RefreshComponent(added);
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshHierarchy();
}

void SceneObject::RefreshHierarchy() {
    const Transform* parent = transform->GetParent();
    // An object with its own flag on under an inactive parent comes out inactive.
    const bool now = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    if (!now) {
        // Component loops here go by index because callbacks may attach components, and a growing
        // vector would invalidate iterators.
        for (size_t i = 0; i < components.size(); ++i) engine.routines.StopAll(*components[i]);
    }
    if (engine.buildDepth > 0) {
        if (now) engine.pendingWake.emplace_back(*this);
    } else {
        for (size_t i = 0; i < components.size(); ++i) engine.RefreshComponent(*components[i]);
    }
    // A copy, since callbacks run below may re-parent objects and so change the live list.
    const std::vector<Transform*> children = transform->Children();
    for (Transform* child : children) child->GetGameObject().RefreshHierarchy();
}

void SceneObject::SendMessage(std::string_view message) {
    if (!activeInHierarchy) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.destroyed) continue;
        // A component that throws is logged and the ones after it still get the message.
        try {
            component.ReceiveMessage(message);
        } catch (const std::exception& error) {
            Log::Error("Exception in " + TypeName(component) + " answering \"" +
                       std::string(message) + "\" on \"" + name + "\": " + error.what());
        }
    }
}

void SceneObject::SendMessageUpwards(std::string_view message) {
    for (Transform* at = transform; at; at = at->GetParent())
        at->GetGameObject().SendMessage(message);
}

}  // namespace gk
