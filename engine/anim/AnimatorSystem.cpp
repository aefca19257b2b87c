/*
 * Keeps the list of registered animators and evaluates those that are active and enabled once per
 * animation step, in order of registration.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"

namespace gk {

AnimatorSystem::AnimatorSystem(Engine& owner) : engine(owner) {
    engine.AddSystem(*this);
    // Collects animators that woke before this system existed; later ones register themselves in
    // Awake.
    for (const auto& object : engine.scene.Objects()) {
        for (Animator* animator : object->GetComponents<Animator>()) {
            if (object->ActiveInHierarchy()) Register(*animator);
        }
    }
}

AnimatorSystem::~AnimatorSystem() {
    // Walks a copy, because Unregister erases from the member vector.
    for (Animator* animator : std::vector<Animator*>(animators)) Unregister(*animator);
    engine.RemoveSystem(*this);
}

void AnimatorSystem::Register(Animator& animator) {
    if (animator.system) return;
    animator.system = this;
    animators.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (animator.system != this) return;
    std::erase(animators, &animator);
    animator.system = nullptr;
}

void AnimatorSystem::OnAnimationStep() {
    float deltaTime = engine.time.DeltaTime();
    // Animators woken by an end event's code join from the next frame.
    size_t count = animators.size();
    // Callbacks can add or remove animators during the loop, so it goes by index and checks both
    // the starting count and the current size.
    for (size_t i = 0; i < count && i < animators.size(); ++i) {
        Animator* animator = animators[i];
        if (!animator->IsActiveAndEnabled()) continue;
        animator->Evaluate(deltaTime);
    }
}

}  // namespace gk
