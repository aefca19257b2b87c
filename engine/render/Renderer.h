#pragma once
// Draws the scene through the main camera in the render step: opaque, then alpha-cutout, then
// transparent renderers (far to near), each lit by the point lights nearest to it. Without a
// GPU (headless) it draws nothing.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"

namespace gk {

class Renderer final : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Drawn with unless the scene brings its own (a SceneRenderSettings component).
    RenderSettings renderSettings;

    void OnRenderStep() override;
    // Builds the frame's sorted draw list without drawing (what OnRenderStep hands the GPU).
    [[nodiscard]] std::vector<DrawItem> CollectDraws(const FrameData& frame) const;
    [[nodiscard]] RenderStats LastFrameStats() const { return stats; }

private:
    Engine& engine;
    RenderStats stats;
};

}  // namespace gk
