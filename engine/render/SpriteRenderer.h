#pragma once
// A textured quad in the world: a texture by id, or a sprite by its name in the renderer. Its
// size comes from the texture's pixels over pixelsPerUnit, or is given outright; the pivot is
// the point of the quad (0..1 from its bottom left) that sits at the object's position, and the
// quad lies in the object's xy plane facing -z. Unlit, double-sided and blended in the
// transparent queue with the other transparent draws, far to near. The colour multiplies the
// texture and the material's "_Color".
//
// The quad is built once and rebuilt only when its shape changes (size, pivot, flips); a new
// colour rewrites only its corner colours.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"

namespace gk {

class SpriteRenderer final : public MaterialRenderer {
public:
    SpriteRenderer();

    // A new sprite material: unlit, fogged, double-sided, transparent.
    [[nodiscard]] static std::shared_ptr<Material> MakeMaterial();

    std::string sprite;     // looked up in the renderer when no texture id is set
    TextureId texture = 0;  // wins over the sprite name
    Color color = Color::white;
    float pixelsPerUnit = 100.0f;
    glm::vec2 size{0.0f};  // world units; 0 on both axes: the texture's pixels / pixelsPerUnit
    glm::vec2 pivot{0.5f};
    bool flipX = false;
    bool flipY = false;

    // The quad's size in world units for a texture of that many pixels (without a texture and
    // an explicit size: a one-unit square).
    [[nodiscard]] glm::vec2 QuadSize(glm::ivec2 texturePixels) const;
    // Brings the quad up to date for a texture of that many pixels and returns it.
    const std::shared_ptr<Mesh>& UpdateMesh(glm::ivec2 texturePixels);
    // The quad as last brought up to date (null before the first).
    [[nodiscard]] const std::shared_ptr<Mesh>& BuiltMesh() const { return mesh; }

private:
    struct Shape {
        glm::vec2 size{-1.0f};
        glm::vec2 pivot{0.0f};
        bool flipX = false, flipY = false;
        bool operator==(const Shape&) const = default;
    };
    std::shared_ptr<Mesh> mesh;
    Shape builtShape;
    Color builtColor{-1, -1, -1, -1};
};

}  // namespace gk
