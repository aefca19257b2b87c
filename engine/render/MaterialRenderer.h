#pragma once
// What every renderer of the scene shares: a material, either shared with other renderers or
// the renderer's own instance. Mesh, sprite and particle renderers derive from it, so one
// material setter (Material::SetColorAlpha) serves them all.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"

namespace gk {

class MaterialRenderer : public Component {
public:
    // Where its draw goes in the frame (World, or over it).
    DrawLayer layer = DrawLayer::World;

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

protected:
    // A material made for this renderer alone: it is its instance from the start.
    void SetOwnMaterial(std::shared_ptr<Material> value) {
        sharedMaterial = std::move(value);
        ownsInstance = true;
    }

private:
    std::shared_ptr<Material> sharedMaterial;
    bool ownsInstance = false;
};

}  // namespace gk
