#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/MeshRenderer.h"

namespace gk {

Renderer::Renderer(Engine& owner) : engine(owner) {
    engine.AddSystem(*this);
}

Renderer::~Renderer() {
    engine.RemoveSystem(*this);
}

void Renderer::OnRenderStep() {
    RenderDevice* device = engine.GetPlatform().GetRenderDevice();
    if (!device) return;
    FrameData frame;
    frame.size = glm::max(engine.GetPlatform().ScreenSize(), glm::ivec2(1));
    frame.settings = renderSettings;
    if (const auto* own = engine.scene.FindObjectOfType<SceneRenderSettings>()) frame.settings = own->settings;
    if (Camera* camera = Camera::Main(engine)) {
        frame.hasCamera = true;
        frame.clearColor = camera->backgroundColor;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.cameraPosition = camera->GetTransform().Position();
    }
    device->BeginFrame(frame);
    if (frame.hasCamera) {
        for (const DrawItem& item : CollectDraws(frame)) device->Draw(item);
    }
    device->EndFrame();
    stats = device->LastFrameStats();
}

std::vector<DrawItem> Renderer::CollectDraws(const FrameData& frame) const {
    struct Candidate {
        DrawItem item;
        glm::vec3 centre;
        float distance;
    };
    std::vector<PointLightData> lights;
    for (Light* light : engine.scene.FindObjectsOfType<Light>()) {
        if (light->intensity <= 0.0f || light->range <= 0.0f) continue;
        lights.push_back(
            {light->GetTransform().Position(), light->color * light->intensity, light->range});
        lights.back().color.a = 1.0f;
    }

    std::vector<Candidate> candidates;
    for (MeshRenderer* renderer : engine.scene.FindObjectsOfType<MeshRenderer>()) {
        const Material* material = renderer->DrawnMaterial();
        if (!renderer->mesh || !material || renderer->mesh->IndexCount() == 0) continue;
        Candidate c;
        c.item.mesh = renderer->mesh.get();
        c.item.material = material;
        c.item.model = renderer->GetTransform().LocalToWorld();
        c.centre = glm::vec3(c.item.model * glm::vec4(renderer->mesh->BoundsCenter(), 1.0f));
        c.distance = glm::distance(c.centre, frame.cameraPosition);
        candidates.push_back(c);
    }

    std::vector<int> order(lights.size());
    for (Candidate& c : candidates) {
        size_t count = lights.size();
        if (count > static_cast<size_t>(kMaxLightsPerDraw)) {
            for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
            std::partial_sort(
                order.begin(), order.begin() + kMaxLightsPerDraw, order.end(), [&](int a, int b) {
                    return glm::distance(lights[a].position, c.centre) - lights[a].range <
                           glm::distance(lights[b].position, c.centre) - lights[b].range;
                });
            count = kMaxLightsPerDraw;
            for (size_t i = 0; i < count; ++i) c.item.lights[i] = lights[order[i]];
        } else {
            for (size_t i = 0; i < count; ++i) c.item.lights[i] = lights[i];
        }
        c.item.lightCount = static_cast<int>(count);
    }

    // Opaque and cutout: grouped by material (fewer state changes), near to far within it;
    // transparent: far to near so that each blends over what lies behind it.
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            const RenderQueue qa = a.item.material->renderQueue, qb = b.item.material->renderQueue;
            if (qa != qb) return qa < qb;
            if (qa == RenderQueue::Transparent) return a.distance > b.distance;
            if (a.item.material != b.item.material) return a.item.material < b.item.material;
            if (a.item.mesh != b.item.mesh) return a.item.mesh < b.item.mesh;
            return a.distance < b.distance;
        });
    std::vector<DrawItem> items;
    items.reserve(candidates.size());
    for (const Candidate& c : candidates) items.push_back(c.item);
    return items;
}

}  // namespace gk
