#pragma once
// Puts its particle system into one of the UI's sorting layers on its first frame, so the
// particles draw over the interface.
#include "engine/core/Component.h"

namespace gk {

enum class SortLayers {
    ui = 0,
    uiparticle = 1,
};

class SortParticleLayer : public Component {
public:
    // The renderer's sorting layers for the UI: "UI" and, above it, "UIParticles".
    static constexpr int kUiSortingLayer = 1;
    static constexpr int kUiParticlesSortingLayer = 2;

    SortLayers sortLayer = SortLayers::ui;

    void Start() override;
};

}  // namespace gk
