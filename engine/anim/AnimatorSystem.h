#pragma once
// Evaluates the engine's animators in the frame's animation step (after the routines), in the
// order they woke, at scaled frame time. Only enabled animators on active objects are evaluated.
// Make one per engine, after the engine and destroyed before it.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace gk {

class AnimatorSystem : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void OnAnimationStep() override;

    // Animators that have woken and are not yet destroyed, for leak checks.
    [[nodiscard]] int AnimatorCount() const { return static_cast<int>(animators.size()); }

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    Engine& engine;
    std::vector<Animator*> animators;
};

}  // namespace gk
