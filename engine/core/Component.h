#pragma once
// Components: the behaviour attached to scene objects.
//
// Steps (override only what you need; a step that is not overridden costs nothing):
//   Awake        once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable     whenever the component becomes enabled and active in the hierarchy
//   Start        once, before the first Update, after the component is first enabled
//   Update       every frame, then LateUpdate after routines and animators
//   OnDisable    whenever it stops being enabled and active
//   OnDestroy    once, when its destroy is carried out (only if it had woken)
//   OnApplicationPause(bool) / OnApplicationQuit()   the app's lifecycle
// An exception escaping a step is logged with the component's type and object name; the
// frame goes on.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace gk {

class Engine;
class SceneObject;
class Transform;

class Component : public EngineObject {
public:
    Component() = default;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // A message sent by name (SendMessage / SendMessageUpwards). Return true when answered.
    virtual bool ReceiveMessage(std::string_view message) {
        (void)message;
        return false;
    }

    [[nodiscard]] SceneObject& GetGameObject() const { return *object; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Engine& GetEngine() const;
    [[nodiscard]] bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy: its steps run.
    [[nodiscard]] bool IsActiveAndEnabled() const { return live; }

    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Routines run for this component and never outlive it. The name lets StopRoutine(name)
    // stop every routine started under it.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Destroys an object or a component at the end of the frame (or after a delay).
    void Destroy(SceneObject& target, float delay = 0.0f) const;
    void Destroy(Component& target, float delay = 0.0f) const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class RoutineScheduler;
    friend RoutinePool* RoutinePoolOf(const Component& owner);

    enum Step : uint8_t {
        kUpdate = 1 << 0,
        kLateUpdate = 1 << 1,
        kPause = 1 << 2,
        kQuit = 1 << 3,
    };

    SceneObject* object = nullptr;
    uint8_t steps = 0;
    bool enabled = true;
    bool awoken = false;
    bool live = false;  // OnEnable ran without a matching OnDisable
    bool started = false;
    bool startQueued = false;
    bool destroyRequested = false;
    bool destroyed = false;
    int routineCount = 0;
};

// The component's class name without namespace, for log lines.
[[nodiscard]] std::string TypeName(const Component& component);

// Which steps a component type overrides, known at compile time.
template <class T>
constexpr uint8_t OverriddenSteps() {
    uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) steps |= 1 << 0;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) steps |= 1 << 1;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        steps |= 1 << 2;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
        steps |= 1 << 3;
    return steps;
}

}  // namespace gk
