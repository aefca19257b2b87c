#pragma once
// Shows its object only while a particle system emits: a flame's glowing heart goes out with the
// flame's particles when something else (a gust) turns them off.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

namespace gk {

class ShowWhileEmitting : public Component {
public:
    Handle<ParticleSystem> emitter;
    Handle<SceneObject> shown;

    void Update() override;
};

}  // namespace gk
