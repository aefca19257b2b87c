/*
 * Translates the chosen SortLayers value into the particle system's sortingLayer number once, in
 * Start; an object without a particle system is left alone.
 */
#include "game/presentation/SortParticleLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace gk {

void SortParticleLayer::Start() {
    auto* particles = GetComponent<ParticleSystem>();
    if (!particles) return;
    switch (sortLayer) {
        case SortLayers::ui:
            particles->sortingLayer = kUiSortingLayer;
            break;
        case SortLayers::uiparticle:
            particles->sortingLayer = kUiParticlesSortingLayer;
            break;
    }
}

}  // namespace gk
