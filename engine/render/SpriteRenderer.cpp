/*
 * Keeps one quad mesh in step with the sprite's public fields. UpdateMesh compares the wanted
 * shape and colour with those last built and rewrites just what differs, so it has to run after a
 * field changes and before the mesh is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace gk {

SpriteRenderer::SpriteRenderer() {
    SetOwnMaterial(MakeMaterial());
}

std::shared_ptr<Material> SpriteRenderer::MakeMaterial() {
    return Material::UnlitTransparent("Sprite");
}

glm::vec2 SpriteRenderer::QuadSize(glm::ivec2 texturePixels) const {
    // One positive axis is enough to ignore the texture; the other is then held at 0 or above.
    if (size.x > 0.0f || size.y > 0.0f) return glm::max(size, glm::vec2(0.0f));
    if (texturePixels.x <= 0 || texturePixels.y <= 0) return glm::vec2(1.0f);
    // 200 by 100 pixels at 100 per unit give a quad of 2 by 1.
    return glm::vec2(texturePixels) / std::max(pixelsPerUnit, 1e-6f);
}

const std::shared_ptr<Mesh>& SpriteRenderer::UpdateMesh(glm::ivec2 texturePixels) {
    const Shape shape{QuadSize(texturePixels), pivot, flipX, flipY};
    if (!mesh) mesh = std::make_shared<Mesh>();
    if (shape != builtShape) {
        const glm::vec2 min = -shape.pivot * shape.size, max = min + shape.size;
        const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
        const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
        mesh->vertices = {
            {min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
        mesh->uv = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        mesh->normals.assign(4, glm::vec3(0, 0, -1));
        // Wound to face -z, towards a camera looking along +z; double-sided all the same.
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        mesh->RecalculateBounds();
        builtShape = shape;
        // Makes the colour step below run too, which refills the four corners and marks the mesh
        // changed.
        builtColor = Color{-1, -1, -1, -1};
    }
    if (color != builtColor) {
        mesh->colors.assign(4, color);
        builtColor = color;
        mesh->MarkChanged();
    }
    return mesh;
}

}  // namespace gk
