#pragma once
// Draws a mesh with a material at its object's transform.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace gk {

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    // The material shared with other renderers; changing it changes them all.
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> value) {
        sharedMaterial = std::move(value);
        ownsInstance = false;
    }
    // This renderer's own copy of the material, made from the shared one on first use; changes
    // to it touch no other renderer.
    [[nodiscard]] Material& GetMaterial();
    [[nodiscard]] bool HasMaterialInstance() const { return ownsInstance; }

    // What is drawn: the instance when there is one, else the shared material (may be null).
    [[nodiscard]] const Material* DrawnMaterial() const { return sharedMaterial.get(); }

private:
    std::shared_ptr<Material> sharedMaterial;
    bool ownsInstance = false;
};

}  // namespace gk
