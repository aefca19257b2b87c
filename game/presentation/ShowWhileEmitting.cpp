/*
 * Mirrors the emitter's state onto the shown object, calling SetActive only when the two differ.
 */
#include "game/presentation/ShowWhileEmitting.h"

#include "engine/core/SceneObject.h"

namespace gk {

void ShowWhileEmitting::Update() {
    if (!emitter || !shown) return;
    const bool emitting = emitter->emissionRate > 0.0f && emitter->IsPlaying();
    if (shown->ActiveSelf() != emitting) shown->SetActive(emitting);
}

}  // namespace gk
