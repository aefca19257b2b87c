#include "engine/render/StaticBatching.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace gk::StaticBatching {
namespace {

// Appends piece as the lit shader would place it: positions and normals through the matrix (the
// normals left unnormalised, as the vertex shader leaves them), missing parts filled the way a
// draw fills them.
void Bake(Mesh& into, const Mesh& piece, const glm::mat4& transform, bool withColors) {
    const auto base = static_cast<uint32_t>(into.vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < piece.vertices.size(); ++i) {
        into.vertices.push_back(glm::vec3(transform * glm::vec4(piece.vertices[i], 1.0f)));
        into.normals.push_back(normalMatrix *
                               (i < piece.normals.size() ? piece.normals[i] : glm::vec3(0, 1, 0)));
        into.uv.push_back(i < piece.uv.size() ? piece.uv[i] : glm::vec2(0.0f));
        if (withColors)
            into.colors.push_back(i < piece.colors.size() ? piece.colors[i] : Color::white);
    }
    for (uint32_t index : piece.triangles) into.triangles.push_back(base + index);
}

bool Mergeable(const MeshRenderer& renderer) {
    const Material* material = renderer.DrawnMaterial();
    return renderer.GetGameObject().isStatic && renderer.GetGameObject().ActiveInHierarchy() &&
           renderer.IsEnabled() && renderer.mesh && renderer.mesh->IndexCount() > 0 && material &&
           !renderer.HasMaterialInstance() && material->renderQueue != RenderQueue::Transparent;
}

}  // namespace

int Combine(SceneObject& root) {
    // By material, in the order the pieces were made, so that a build merges the same way twice.
    std::vector<std::shared_ptr<Material>> order;
    std::map<const Material*, std::vector<MeshRenderer*>> groups;
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!Mergeable(*renderer)) continue;
        auto& group = groups[renderer->DrawnMaterial()];
        if (group.empty()) order.push_back(renderer->SharedMaterial());
        group.push_back(renderer);
    }
    int saved = 0;
    const glm::mat4 toRoot = root.GetTransform().WorldToLocal();
    for (const std::shared_ptr<Material>& material : order) {
        const std::vector<MeshRenderer*>& pieces = groups[material.get()];
        if (pieces.size() < 2) continue;
        bool withColors = false;
        for (const MeshRenderer* piece : pieces) withColors |= !piece->mesh->colors.empty();
        auto merged = std::make_shared<Mesh>();
        for (MeshRenderer* piece : pieces) {
            Bake(*merged, *piece->mesh, toRoot * piece->GetTransform().LocalToWorld(), withColors);
            piece->SetEnabled(false);
        }
        merged->RecalculateBounds();
        merged->MarkChanged();
        SceneObject& batch =
            root.GetEngine().CreateObject("Static batch: " + material->name, &root.GetTransform());
        batch.isStatic = true;
        batch.layer = root.layer;
        auto& renderer = batch.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(merged);
        renderer.SetSharedMaterial(material);
        saved += static_cast<int>(pieces.size()) - 1;
    }
    return saved;
}

}  // namespace gk::StaticBatching
