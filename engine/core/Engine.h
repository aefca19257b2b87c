#pragma once
// The engine: one frame loop over the scene's components, with time, the shared random
// generator, input, routines, scenes and the systems that later stages plug in.
//
// One frame, in this order:
//   input (and the systems' input step: pressed controls' handlers), physics,
//   Start of components new since the last frame, Update, routines due this frame,
//   animators, LateUpdate, render, after-render steps, end-of-frame routines,
//   destroys and scene loads requested during the frame.
// The order between components is their creation order.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace gk {

// A part of the engine with steps of its own in the frame (UI, physics, animation, render).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInputStep() {}
    virtual void OnPhysicsStep() {}
    virtual void OnAnimationStep() {}
    virtual void OnRenderStep() {}
    virtual void OnAfterRenderStep() {}
    // Every object not surviving the load has had OnDestroy; none is freed yet.
    virtual void OnSceneTeardown() {}
};

// An object template: a builder that makes a fresh object tree and returns its root.
using Template = std::function<SceneObject&(Engine&)>;

class Engine {
public:
    explicit Engine(std::unique_ptr<Platform> platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Random& random = Random::Shared();
    Input input;
    Scene scene;
    SceneManager scenes{*this};
    RoutineScheduler routines{time};

    [[nodiscard]] Platform& GetPlatform() const { return *platform; }

    // Objects are made in the loaded scene; Awake/OnEnable run inside the call unless a build
    // is under way (then they run when the build ends).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of a template, posed in the world and parented before its Awake runs.
    SceneObject& Instantiate(const Template& from);
    SceneObject& Instantiate(const Template& from, glm::vec3 position, glm::quat rotation,
                             Transform* parent = nullptr);
    SceneObject& Instantiate(const Template& from, Transform* parent);
    // Carried out at the end of the frame (after delay seconds of game time); a repeated
    // request is ignored. OnDestroy runs for all first, then memory is freed.
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    void DontDestroyOnLoad(SceneObject& object);

    // Holds back Awake/OnEnable of everything created until the matching EndBuild.
    void BeginBuild();
    void EndBuild();

    void RunFrame();
    void RunFrame(double realDelta);
    // Runs frames until a quit is requested.
    void Run();
    // The app closes: OnApplicationQuit runs once, then the loop stops.
    void Quit();
    [[nodiscard]] bool IsQuitting() const { return quitting; }
    void SendApplicationPause(bool paused);

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    // The system of type T this engine runs (its renderer, physics, sound, animators), or null.
    template <class T>
    [[nodiscard]] T* GetSystem() const {
        for (EngineSystem* system : systems) {
            if (auto* found = dynamic_cast<T*>(system)) return found;
        }
        return nullptr;
    }

    // The seed of the clock, or the one given to replay a run exactly.
    [[nodiscard]] uint64_t ClockSeed() const;
    void SetSeedOverride(std::optional<uint64_t> seed) { seedOverride = seed; }

    [[nodiscard]] int LiveComponentCount() const { return liveComponents; }
    // Expires when the engine is destroyed: what keeps a pointer to an engine beyond the
    // engine's reach (a static lookup) asks it whether the engine is still there.
    [[nodiscard]] std::weak_ptr<const void> Lifetime() const { return lifetime; }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    struct DestroyRequest {
        Handle<SceneObject> object;
        Handle<Component> component;
        double due = 0.0;
    };

    void Register(Component& component);
    void RefreshComponent(Component& component);
    void QueueStart(Component& component);
    void RunStarts();
    template <void (Component::*Step)()>
    void RunUpdates(std::vector<Component*>& list, const char* name);
    void ProcessDestroys();
    void TeardownObject(SceneObject& object);
    void TeardownComponent(Component& component);
    void FreeDestroyed();
    void ReplaceScene(const SceneManager::Builder& builder);
    void HandleAppEvents();
    template <class Step>
    void Guard(Component& component, const char* stepName, Step&& step);

    std::unique_ptr<Platform> platform;
    std::shared_ptr<const void> lifetime = std::make_shared<int>(0);
    std::vector<EngineSystem*> systems;
    std::vector<Component*> updaters, lateUpdaters, pausers, quitters;
    std::vector<Handle<Component>> startQueue;
    std::vector<DestroyRequest> destroyRequests;
    std::vector<Handle<SceneObject>> pendingWake;
    std::vector<AppEvent> appEvents;
    std::optional<uint64_t> seedOverride;
    int buildDepth = 0;
    int liveComponents = 0;
    bool quitting = false;
    bool listsDirty = false;
};

}  // namespace gk
