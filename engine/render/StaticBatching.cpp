/*
 * Merges static meshes in two passes. The first walks the renderers under the root and groups
 * those that pass Mergeable by material and grid cell; the second bakes each group of two or more
 * into one mesh in the root's space and hangs it under the root. The source renderers are switched
 * off as they are baked, while their meshes stay untouched.
 */
#include "engine/render/StaticBatching.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace gk::StaticBatching {
namespace {

// Appends piece as the lit shader would place it: positions and normals through the matrix (the
// normals left unnormalised, as the vertex shader leaves them), missing parts filled the way a
// draw fills them.
void Bake(Mesh& into, const Mesh& piece, const glm::mat4& transform, bool withColors) {
    // Indices in the piece count from its own first vertex, so they are shifted by what is already
    // merged: after 24 vertices, index 0 becomes 24.
    const auto base = static_cast<uint32_t>(into.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the plain matrix would tilt them.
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

// Combine dereferences the mesh and material of whatever passes here without further checks, so
// both null tests must stay.
bool Mergeable(const MeshRenderer& renderer) {
    const Material* material = renderer.DrawnMaterial();
    return renderer.GetGameObject().isStatic && renderer.GetGameObject().ActiveInHierarchy() &&
           renderer.IsEnabled() && renderer.mesh && renderer.mesh->IndexCount() > 0 && material &&
           !renderer.HasMaterialInstance() && material->renderQueue != RenderQueue::Transparent;
}

}  // namespace

int Combine(SceneObject& root, float cellSize) {
    // By material and cell, in the order the pieces were made, so that a build merges the same
    // way twice.
    using Key = std::tuple<const Material*, int, int, int>;
    // The map sorts by material address, which can differ between runs; this list keeps first-seen
    // order instead.
    std::vector<Key> order;
    std::map<Key, std::vector<MeshRenderer*>> groups;
    // Vertices are baked relative to the root because the batch becomes its child; world positions
    // would have the root's transform applied twice.
    const glm::mat4 toRoot = root.GetTransform().WorldToLocal();
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!Mergeable(*renderer)) continue;
        glm::ivec3 cell(0);
        if (cellSize > 0.0f) {
            const glm::vec4 centre = toRoot * renderer->GetTransform().LocalToWorld() *
                                     glm::vec4(renderer->mesh->BoundsCenter(), 1.0f);
            // Floor rather than truncation keeps cells equal in size across zero: with cellSize 4,
            // a centre at -1 falls in cell -1 and one at 5 in cell 1.
            cell = glm::ivec3(glm::floor(glm::vec3(centre) / cellSize));
        }
        const Key key{renderer->DrawnMaterial(), cell.x, cell.y, cell.z};
        auto& group = groups[key];
        if (group.empty()) order.push_back(key);
        group.push_back(renderer);
    }
    int saved = 0;
    for (const Key& key : order) {
        const std::vector<MeshRenderer*>& pieces = groups[key];
        // A lone piece gains nothing from merging and keeps its own renderer.
        if (pieces.size() < 2) continue;
        const std::shared_ptr<Material>& material = pieces.front()->SharedMaterial();
        // One coloured piece gives the whole batch colours; Bake fills the others with white.
        bool withColors = false;
        for (const MeshRenderer* piece : pieces) withColors |= !piece->mesh->colors.empty();
        auto merged = std::make_shared<Mesh>();
        for (MeshRenderer* piece : pieces) {
            Bake(*merged, *piece->mesh, toRoot * piece->GetTransform().LocalToWorld(), withColors);
            // Otherwise the piece would be drawn again on top of the batch.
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
        // Five pieces turned into one draw save four.
        saved += static_cast<int>(pieces.size()) - 1;
    }
    return saved;
}

}  // namespace gk::StaticBatching
