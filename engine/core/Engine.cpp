/*
 * Runs the frame loop and carries each component from Awake to OnDestroy. RefreshComponent wakes
 * and enables a component, RunStarts empties the queue it fills, and RunUpdates walks lists of raw
 * pointers that Register filled. Teardown has two phases: the Teardown methods run callbacks and
 * set flags, then FreeDestroyed cuts handles and releases memory, so pointers hold while callbacks
 * run. Callbacks may create objects or components, which is why many loops count by index and read
 * the size again on each pass.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace gk {
namespace {

// Added to the clock in ProcessDestroys so that rounding doesn't put off a destroy by a frame: at
// 2.0 seconds, a request due at 2.0000005 is already carried out.
constexpr double kDueTolerance = 1e-6;

void LogStepFailure(const Component& component, const char* stepName, const char* what) {
    Log::Error("Exception in " + TypeName(component) + "." + stepName + " on \"" +
               component.GetGameObject().name + "\": " + what);
}

}  // namespace

// An exception ends only the callback that threw it; it is logged and the frame goes on. Callers
// set their flags before they call this, so an Awake or Start that throws is not tried again.
template <class Step>
void Engine::Guard(Component& component, const char* stepName, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        LogStepFailure(component, stepName, error.what());
    } catch (...) {
        LogStepFailure(component, stepName, "unknown exception");
    }
}

Engine::Engine(std::unique_ptr<Platform> platformBackend) : platform(std::move(platformBackend)) {}

Engine::~Engine() {
    // Everything goes, survivors included, with the same two phases as a scene load.
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        SceneObject& object = *scene.objects[i];
        // Roots only, since TeardownObject goes down to the children itself.
        if (!object.destroyed && !object.GetTransform().GetParent()) TeardownObject(object);
    }
    // Systems are not owned, so one that is still in the list must outlive the engine.
    for (EngineSystem* system : systems) system->OnSceneTeardown();
    FreeDestroyed();
}

// The returned reference stays good while the scene grows, because the vector holds pointers to
// objects, not the objects. During a build the new object is also queued for EndBuild to wake.
SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    scene.objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *scene.objects.back();
    if (parent) object.GetTransform().SetParent(parent, false);
    if (buildDepth > 0) pendingWake.emplace_back(object);
    return object;
}

SceneObject& Engine::Instantiate(const Template& from) {
    BeginBuild();
    SceneObject& root = from(*this);
    EndBuild();
    return root;
}

SceneObject& Engine::Instantiate(const Template& from, glm::vec3 position, glm::quat rotation,
                                 Transform* parent) {
    // Pose and parent are set inside the build, so no Awake or OnEnable sees the object where the
    // template left it.
    BeginBuild();
    SceneObject& root = from(*this);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    if (parent) root.GetTransform().SetParent(parent, true);
    EndBuild();
    return root;
}

SceneObject& Engine::Instantiate(const Template& from, Transform* parent) {
    BeginBuild();
    SceneObject& root = from(*this);
    if (parent) root.GetTransform().SetParent(parent, false);
    EndBuild();
    return root;
}

void Engine::BeginBuild() {
    ++buildDepth;
}

void Engine::EndBuild() {
    // Only the outermost EndBuild wakes anything: depth 2 drops to 1 and returns, depth 1 drops to
    // 0 and goes on. A call without a BeginBuild changes nothing.
    if (buildDepth <= 0 || --buildDepth > 0) return;
    std::vector<Handle<SceneObject>> waking;
    // An Awake below may start a build of its own, which fills and empties pendingWake; the swap
    // keeps that away from the list being walked.
    waking.swap(pendingWake);
    for (const Handle<SceneObject>& handle : waking) {
        SceneObject* object = handle.Get();
        if (!object || object->destroyed) continue;
        for (size_t i = 0; i < object->components.size(); ++i)
            RefreshComponent(*object->components[i]);
    }
}

// Lists are filled in order of registration, which is then the order of the calls. The count
// includes disabled components and falls only when FreeDestroyed releases them.
void Engine::Register(Component& component) {
    ++liveComponents;
    if (component.steps & Component::kUpdate) updaters.push_back(&component);
    if (component.steps & Component::kLateUpdate) lateUpdaters.push_back(&component);
    if (component.steps & Component::kPause) pausers.push_back(&component);
    if (component.steps & Component::kQuit) quitters.push_back(&component);
}

// Compares what the component should be with what it is and calls only what the change needs, so
// repeated calls do no harm. Awake runs once, as soon as the object is active, even if the
// component itself is disabled.
void Engine::RefreshComponent(Component& component) {
    if (component.destroyed) return;
    SceneObject& object = *component.object;
    if (buildDepth > 0) return;  // woken when the build ends
    if (object.activeInHierarchy && !component.awoken) {
        component.awoken = true;
        Guard(component, "Awake", [&] { component.Awake(); });
    }
    // Worked out after Awake, which may have disabled or destroyed the component or switched its
    // object off.
    const bool wanted =
        component.enabled && object.activeInHierarchy && component.awoken && !component.destroyed;
    if (wanted && !component.live) {
        component.live = true;
        Guard(component, "OnEnable", [&] { component.OnEnable(); });
        if (!component.started) QueueStart(component);
    } else if (!wanted && component.live) {
        component.live = false;
        Guard(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void Engine::QueueStart(Component& component) {
    // A component switched off and on again before its Start would otherwise stand in the queue
    // twice.
    if (component.startQueued) return;
    component.startQueued = true;
    startQueue.emplace_back(component);
}

void Engine::RunStarts() {
    // Starts may create components whose Start also runs in this step.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* component = startQueue[i].Get();
        if (!component) continue;
        // Cleared before the checks, so a component that is disabled now leaves the queue and can
        // be queued again when it is next enabled.
        component->startQueued = false;
        if (component->started || !component->live || component->destroyed) continue;
        component->started = true;
        Guard(*component, "Start", [&] { component->Start(); });
    }
    startQueue.clear();
}

template <void (Component::*Step)()>
void Engine::RunUpdates(std::vector<Component*>& list, const char* name) {
    // Components added during the loop are appended and have not started, so they wait: the
    // loop need not reach them. A destroyed component is no longer live.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component->live || !component->started) continue;
        Guard(*component, name, [component] { (component->*Step)(); });
    }
}

void Engine::RunFrame() {
    RunFrame(platform->FrameDelta());
}

// The clock moves first, so that everything after it sees the new frame's time. A quit among the
// app events ends the frame here, while a Quit called from a later step lets the frame run to its
// end.
void Engine::RunFrame(double realDelta) {
    if (quitting) return;
    time.BeginFrame(realDelta);
    platform->PollEvents(input, appEvents);
    HandleAppEvents();
    if (quitting) return;
    input.BeginFrame();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnInputStep();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnPhysicsStep();
    RunStarts();
    RunUpdates<&Component::Update>(updaters, "Update");
    routines.RunFrameStep();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnAnimationStep();
    RunUpdates<&Component::LateUpdate>(lateUpdaters, "LateUpdate");
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnRenderStep();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnAfterRenderStep();
    routines.RunEndOfFrameStep();
    // After the last step of the frame, so an object whose destroy was requested in Update is
    // still there for LateUpdate and render.
    ProcessDestroys();
    scenes.ProcessLoads();
    platform->EndFrame(time.TargetFrameRate());
}

void Engine::Run() {
    while (!quitting) RunFrame();
}

void Engine::HandleAppEvents() {
    for (AppEvent event : appEvents) {
        switch (event) {
            case AppEvent::Pause:
                SendApplicationPause(true);
                break;
            case AppEvent::Resume:
                SendApplicationPause(false);
                break;
            case AppEvent::Quit:
                Quit();
                break;
        }
    }
    appEvents.clear();
}

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < pausers.size(); ++i) {
        Component* component = pausers[i];
        // Unlike RunUpdates this doesn't ask for started, so a component can hear of a pause
        // before its Start.
        if (!component->live || component->destroyed) continue;
        Guard(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
    }
}

void Engine::Quit() {
    if (quitting) return;
    // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once.
    quitting = true;
    for (size_t i = 0; i < quitters.size(); ++i) {
        Component* component = quitters[i];
        if (!component->live || component->destroyed) continue;
        Guard(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
    }
}

void Engine::AddSystem(EngineSystem& system) {
    // Adding a system twice would run its steps twice a frame. Within a step, systems run in the
    // order they were added.
    if (std::find(systems.begin(), systems.end(), &system) == systems.end())
        systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    std::erase(systems, &system);
}

uint64_t Engine::ClockSeed() const {
    if (seedOverride) return *seedOverride;
    // Keeps three decimals of the clock: a reading of 12.3456 gives the seed 12346.
    return static_cast<uint64_t>(std::llround(platform->WallClock() * 1000.0));
}

void Engine::Destroy(SceneObject& object, float delay) {
    // The first request wins: after a Destroy with a delay of 5, one with no delay is ignored and
    // the object still goes after 5 seconds.
    if (object.destroyRequested || object.destroyed) return;
    object.destroyRequested = true;
    // A negative delay counts as zero. The request keeps a handle, so it lapses if the object goes
    // earlier, for instance with its parent.
    destroyRequests.push_back(
        {Handle<SceneObject>(object), {}, time.GameTimeExact() + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& component, float delay) {
    if (component.destroyRequested || component.destroyed) return;
    if (&component == &component.GetGameObject().GetTransform()) {
        Log::Error("A transform cannot be destroyed on its own; destroy \"" +
                   component.GetGameObject().name + "\" instead");
        return;
    }
    component.destroyRequested = true;
    destroyRequests.push_back(
        {{}, Handle<Component>(component), time.GameTimeExact() + std::max(0.0f, delay)});
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    // The mark goes on the root because ReplaceScene looks only at roots; the whole tree around
    // the object is kept.
    object.GetTransform().Root()->GetGameObject().survivesLoad = true;
}

// OnDisable comes before OnDestroy, and a component that never had its Awake gets no OnDestroy.
// The memory stays until FreeDestroyed.
void Engine::TeardownComponent(Component& component) {
    if (component.destroyed) return;
    if (component.live) {
        component.live = false;
        Guard(component, "OnDisable", [&] { component.OnDisable(); });
    }
    component.destroyed = true;
    routines.StopAll(component);
    if (component.awoken) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    routines.StopAll(component);  // and whatever OnDestroy started
    listsDirty = true;
}

void Engine::TeardownObject(SceneObject& object) {
    if (object.destroyed) return;
    object.destroyed = true;
    for (size_t i = 0; i < object.components.size(); ++i) TeardownComponent(*object.components[i]);
    // A copy, because OnDestroy callbacks further down may change the child list during the loop.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) TeardownObject(child->GetGameObject());
}

void Engine::FreeDestroyed() {
    if (!listsDirty) return;
    listsDirty = false;
    auto dead = [](Component* component) { return component->destroyed; };
    std::erase_if(updaters, dead);
    std::erase_if(lateUpdaters, dead);
    std::erase_if(pausers, dead);
    std::erase_if(quitters, dead);
    // Handles read null from here on; then the memory goes.
    for (auto& object : scene.objects) {
        if (object->destroyed) {
            object->Sever();
            // All handles of the batch are cut before any memory goes, so a destructor that looks
            // through one reads null whatever the order of freeing.
            for (auto& component : object->components) component->Sever();
        } else {
            for (auto& component : object->components) {
                if (component->destroyed) component->Sever();
            }
        }
    }
    for (auto& object : scene.objects) {
        if (object->destroyed) {
            Transform& transform = object->GetTransform();
            // Only the top of a freed tree can have a living parent, which must not keep a pointer
            // to it.
            if (transform.GetParent() && !transform.GetParent()->GetGameObject().destroyed)
                transform.Detach();
            continue;
        }
        auto& components = object->components;
        for (auto it = components.begin(); it != components.end();) {
            if ((*it)->destroyed) {
                --liveComponents;
                it = components.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Objects are moved out and the emptied slots erased before any destructor runs, so the
    // scene's list holds no null entries by then.
    std::vector<std::unique_ptr<SceneObject>> freed;
    for (auto& object : scene.objects) {
        if (object->destroyed) {
            liveComponents -= static_cast<int>(object->components.size());
            freed.push_back(std::move(object));
        }
    }
    std::erase_if(scene.objects,
                  [](const std::unique_ptr<SceneObject>& object) { return !object; });
    // Children are freed with the same batch; drop links between freed objects first.
    for (auto& object : freed) {
        object->GetTransform().children.clear();
        object->GetTransform().parent = nullptr;
    }
    freed.clear();
}

void Engine::ProcessDestroys() {
    // A destroy step may ask for more destroys; those due are carried out in the same step.
    for (int round = 0; round < 64 && !destroyRequests.empty(); ++round) {
        const double now = time.GameTimeExact() + kDueTolerance;
        std::vector<DestroyRequest> due;
        std::erase_if(destroyRequests, [&](const DestroyRequest& request) {
            // Both handles read null once the target has been freed with something else, so
            // nothing is left to do.
            if (!request.object && !request.component) return true;
            if (request.due > now) return false;
            // Due requests are moved to their own list, since the teardown below may add to
            // destroyRequests.
            due.push_back(request);
            return true;
        });
        if (due.empty()) break;
        for (const DestroyRequest& request : due) {
            // An object already torn down in this batch still answers through its handle, as
            // nothing is freed until the batch ends; its destroyed flag makes the second call
            // return.
            if (SceneObject* object = request.object.Get()) TeardownObject(*object);
            if (Component* component = request.component.Get()) TeardownComponent(*component);
        }
        FreeDestroyed();
    }
}

void Engine::ReplaceScene(const SceneManager::Builder& builder) {
    // OnDestroy may create objects; they are appended and torn down with the rest.
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        SceneObject& object = *scene.objects[i];
        if (object.destroyed || object.GetTransform().GetParent()) continue;
        if (!object.survivesLoad) TeardownObject(object);
    }
    // Systems hear of the teardown while the old objects are still in memory, so they can let go
    // of pointers to them.
    for (EngineSystem* system : systems) system->OnSceneTeardown();
    FreeDestroyed();
    // Building under BeginBuild means that no Awake runs until the whole new scene exists.
    BeginBuild();
    builder(*this);
    EndBuild();
}

}  // namespace gk
