/*
 * Adds up frame time and destroys the owning object past its limit.
 */
#include "game/presentation/SelfDestruct.h"

#include "engine/core/Engine.h"

namespace gk {

void SelfDestruct::Update() {
    timer += GetEngine().time.DeltaTime();
    if (timer > timeToLive) Destroy(GetGameObject());
}

}  // namespace gk
